#pragma once

#include "quserhelp.h"
#include "ui_qmainwidget.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class DrawingPoll;
class QAppStartWidget;
class QHomeWidget;
class QMenu;
class QVexmoor;

// The one primary window: a self-drawn title bar over the CAD engine's
// control, which fills the rest. Owns the engine bridge and wires the
// engine's events, the account object and the window buttons.
class QMainWidget : public QWidget {
    Q_OBJECT
public:
    explicit QMainWidget(QWidget *parent = nullptr);
    ~QMainWidget() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void openDefalutFile(const QString &paths);
    void recordHistory(const QString &path);
    void dispatchMenuButton(const std::string &caption);
    void onLinkZedorivov();

    QVexmoor *engine() const { return editor.get(); }
    // Paths handed to recordHistory during this run, oldest first.
    const QStringList &recordedFiles() const { return recorded; }

public slots:
    void onProcessXML(QString xml);
    void onBtnLogin();
    void onBtnCustomer();
    void onBtnMenu();
    void onBtnMin();
    void onBtnMax();
    void onBtnClose();
    void onMenuHelp();
    void onMenuAbout();
    void onMenuUpdate();
    void onMenuLanguage(const QString &code);
    void onUserLogin(const QString &nickname);
    void onUserLogout();
    void onUserAvatar(const QPixmap &avatar);
    void onFilesChanged();
    void onOpenFile(const QString &filePath);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initForm();
    void initControl();
    void initSettings();
    void initMenu();
    QMenu *languageMenu();
    void connectSignals();
    void watchMouse();
    bool engineAgreesToClose();
    void mouseStep(QObject *watched, QEvent *event);
    void hitTestBorder();
    void dragStep();
    void toggleMaximized();
    void accountPanelStep(QEvent *event);
    void closeHome();
    QStringList askEngine(int line, const std::function<std::wstring()> &request);
    void reportOpenFailures(const QStringList &reasons, const QString &path);
    void scheduleTitleBarRefresh();
    int titleBottom() const;
    QPoint belowCentreOf(const QWidget *widget) const;

public:
    // The menu's own sheet, before the font sizes are scaled.
    static const QString &menuStyleSheet();
    // Where the menu pops up: centred under its button, on the title bar's lower edge.
    QPoint menuPosition() const;
    QMenu *titleMenu() const { return menu.get(); }
    QHomeWidget *homePage() const { return home.get(); }
    const DrawingPoll *drawingPoll() const { return poll.get(); }
    void refreshTitleBar();

private:
    Ui::QMainWidgetClass ui;
    std::unique_ptr<QVexmoor> editor;
    QPoint pressPos;
    bool pressed = false;
    int region = 0;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QHomeWidget> home;
    std::unique_ptr<QAppStartWidget> splash;
    // Holds the table of drawings already seen; stopped first in the destructor.
    std::unique_ptr<DrawingPoll> poll;
    QUserHelp userHelp;
    QStringList recorded;
};
