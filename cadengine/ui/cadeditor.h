#pragma once

#include "commandinterface.h"
#include "protocol/commandchannel.h"
#include "protocol/commandrunner.h"
#include "protocol/engineactions.h"
#include "protocol/eventchannel.h"
#include "document/languagefile.h"
#include "protocol/requestprocessor.h"
#include "protocol/tracefile.h"

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

namespace cadengine {

class BackgroundLoad;
class BatchConvertWindow;
class BatchPrintWindow;
class CommandLinePanel;
class Drawing;
class DrawingTabs;
class LoadStatus;
class PageToCadWindow;
class Ribbon;
class ToolFrame;

// The engine behind the control: the command method, what requests, command
// lines and ribbon buttons make it do, the events the host subscribed to,
// and the floating tool windows. It acts on the control's widgets and owns
// none of them.
class CadEditor : public QObject, public EngineActions, public ICommandInterface {
    Q_OBJECT
public:
    // window: the control holding ribbon, tabs and command line.
    CadEditor(QWidget &window, Ribbon &ribbon, DrawingTabs &tabs, CommandLinePanel &commandLine,
              LoadStatus &loadStatus);
    ~CadEditor() override;

    // Runs on the control's thread; a call from another thread waits for it.
    long command(const std::u16string &request, std::u16string &reply) override;

    // Reads on a thread of its own and returns when the drawing is open,
    // handling events (other requests included) meanwhile; see loadInBackground.
    bool load(const QString &path, DrawingInfo &info, QString &error) override;
    // Gives up every load in progress; each of their requests fails with "cancelled".
    void cancelLoading();
    QList<DrawingInfo> drawings() const override;
    void subscribe(const QString &event, bool enabled) override;
    QString addButton(const MenuButton &button) override;
    void setLanguage(const QString &name) override;
    void showCommandLine(bool visible) override;
    void setBackground(const QColor &color) override;
    void setShxFolder(const QString &folder) override;
    QStringList chooseDrawings() override;
    void report(const QString &line) override;

    // Runs one line of the command language as if typed in the panel.
    void runCommand(const QString &line);
    // The engine's tool windows, shown.
    BatchConvertWindow *showBatchConversion();
    BatchPrintWindow *showBatchPrinting();
    // The current drawing, as shown, into the batch printing tool.
    void printCurrent();
    // The current drawing's tab closes, asking first when it has changed.
    void closeCurrent();
    // An empty drawing in a new tab; saving it asks for its name.
    void newDrawing();

    QString language() const { return m_language; }
    QString shxFolder() const { return m_shxFolder; }
    QColor background() const { return m_background; }
    QList<MenuButton> buttons() const { return m_buttons; }
    bool isSubscribed(const QString &event) const { return m_events.isSubscribed(event); }
    bool isCommandLineShown() const;
    // Owns the floating tool windows; the host closes it by its window class.
    QWidget *frameWindow() const;
    DrawingTabs *tabs() const { return &m_tabs; }

signals:
    // An event document for the host.
    void raised(const QString &xml);

private:
    void connectEvents();
    void raiseLayoutChange(int index, const QString &name);
    void buildRibbon();
    void retranslate();
    void showTip();
    void openRecentDrawings();
    void showPageToCad();
    void guardClosing();
    void closeDrawing(int index);
    void tellOpenFailure(const QString &reason);
    bool loadInBackground(const QString &path, Drawing &drawing, QString &error);

    QWidget &m_window;
    Ribbon &m_ribbon;
    DrawingTabs &m_tabs;
    CommandLinePanel &m_commandLine;
    LoadStatus &m_loadStatus;
    QList<QPointer<BackgroundLoad>> m_loads;
    TraceFile m_trace;
    EventChannel m_events;
    CommandRunner m_runner;
    RequestProcessor m_processor;
    CommandChannel m_channel;
    QPointer<ToolFrame> m_frame;
    QPointer<PageToCadWindow> m_pageToCad;
    QString m_language;
    LanguageFile m_hints;
    QString m_shxFolder;
    QColor m_background = Qt::black;
    QList<MenuButton> m_buttons;
    int m_nextHandle = 0x1001;
};

} // namespace cadengine
