#pragma once

#include "commandinterface.h"
#include "protocol/commandchannel.h"
#include "protocol/commandrunner.h"
#include "protocol/engineactions.h"
#include "protocol/eventchannel.h"
#include "protocol/languagefile.h"
#include "protocol/requestprocessor.h"
#include "protocol/tracefile.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace cadengine {

class BatchConvertWindow;
class BatchPrintWindow;
class CommandLinePanel;
class DrawingTabs;
class PageToCadWindow;
class Ribbon;
class RibbonCaption;
class ToolFrame;

// The control the host creates: ribbon, drawing tabs and command line, the
// command method, and the events the host subscribed to.
class CadEditorWidget : public QWidget, public EngineActions, public ICommandInterface {
    Q_OBJECT
public:
    explicit CadEditorWidget(QWidget *parent = nullptr);
    ~CadEditorWidget() override;

    // Runs on the widget's thread; a call from another thread waits for it.
    long command(const std::u16string &request, std::u16string &reply) override;

    bool load(const QString &path, DrawingInfo &info, QString &error) override;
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
    // An empty drawing in a new tab; saving it asks for its name.
    void newDrawing();

    QString language() const { return m_language; }
    QString shxFolder() const { return m_shxFolder; }
    QColor background() const { return m_background; }
    QList<MenuButton> buttons() const { return m_buttons; }
    bool isSubscribed(const QString &event) const { return m_events.isSubscribed(event); }
    // Owns the floating tool windows; the host closes it by its window class.
    QWidget *frameWindow() const;
    CommandLinePanel *commandLine() const { return m_commandLine; }
    DrawingTabs *tabs() const { return m_tabs; }
    Ribbon *ribbon() const { return m_ribbon; }
    RibbonCaption *caption() const { return m_caption; }

signals:
    void OnProcess(QString xml);

private:
    void buildLayout();
    void connectEvents();
    void raiseLayoutChange(int index, const QString &name);
    void buildRibbon();
    void retranslate();
    void showTip();
    void showPageToCad();
    void guardClosing();
    void closeDrawing(int index);
    void watchView(int index);
    void showTitle();

    TraceFile m_trace;
    EventChannel m_events;
    CommandRunner m_runner;
    RequestProcessor m_processor;
    CommandChannel m_channel;
    RibbonCaption *m_caption = nullptr;
    Ribbon *m_ribbon;
    DrawingTabs *m_tabs;
    CommandLinePanel *m_commandLine;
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
