/*
 * Builds the main window around the CAD engine's COM control and routes what the user and the
 * engine do. initForm runs start-up in a fixed order: splash, home page, poll, data folder, engine
 * control, menu, signal wiring and mouse filters; then it arms the poll, closes the splash and
 * shows the home page. Engine XML events become ribbon commands, and file choices from the home
 * page become load requests whose errors are shown. The poll hands drawings it sees to
 * recordHistory. The event filter moves and resizes the frameless window by hand and asks the
 * engine before a close.
 */
#include "qmainwidget.h"

#include "cglobal.h"
#include "comerror.h"
#include "commandinterface.h"
#include "drawingfiles.h"
#include "drawinglistparser.h"
#include "drawingpoll.h"
#include "enginecontract.h"
#include "enginedatafolder.h"
#include "eventparser.h"
#include "logger.h"
#include "pathutils.h"
#include "qappstartwidget.h"
#include "qcommonmethod.h"
#include "qhistory.h"
#include "qhomewidget.h"
#include "qmsgbox.h"
#include "quser.h"
#include "qvexmoor.h"
#include "replyerrors.h"
#include "ribbonbuttons.h"
#include "uexception.h"
#include "uihelper.h"
#include "uilanguage.h"
#include "windowcontrol.h"

#include <QActionGroup>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

namespace {
const char *const engineClassId = EngineContract::classId;

// Commands the user starts must not take the window down when the engine
// refuses one; the failure is logged instead, at the caller's line.
template <typename Call> void logEngineFailure(int line, Call call) {
    // Only ComError is caught; any other exception still leaves the call.
    try {
        call();
    } catch (const ComError &error) {
        logger::log(1, "qmainwidget", line, QString::fromUtf8(error.what()).toStdWString());
    }
}
} // namespace

QMainWidget::QMainWidget(QWidget *parent) : QWidget(parent), userHelp(this, nullptr) {
    ui.setupUi(this);
    // initForm can throw from initControl, and the exception then leaves the constructor.
    QUser::Instance()->online();
    initForm();
}

QMainWidget::~QMainWidget() {
    poll->stop();
}

void QMainWidget::initForm() {
    // The splash stays up while the engine control loads and closes just before the home page
    // appears.
    splash = std::make_unique<QAppStartWidget>(this);
    splash->show();
    userHelp.checkUpdate(false);
    setStyleSheet(readStyleSheet(QStringLiteral(":/qss/main.css")));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("Halvern"));
    ui.labelTitle->setText(tr("Halvern"));
    ui.frameUser->setVisible(false);
    ui.btnLogin->setVisible(false);
    ui.btnCustomer->setVisible(false);
    ui.btnMenu->setStyleSheet(QStringLiteral(
        "QPushButton#btnMenu {border-image: url(:/Images/btn.menu.png);font-size: 14px;font-family: "
        "Microsoft YaHei;color:black;padding-left: 24px;padding-bottom: 2px;}"));
    ui.frameTitle->raise();
    // home and poll must exist before connectSignals, which connects to both. The poll's lambdas
    // reach editor only when called, so editor may still be empty here; initControl fills it
    // before poll->arm().
    home = std::make_unique<QHomeWidget>(this);
    poll = std::make_unique<DrawingPoll>([this] { return editor->sendXml(L"<getdrawingslist/>"); },
                                         [this](const QString &path) { recordHistory(path); });
    initSettings();
    initControl();
    initMenu();
    connectSignals();
    watchMouse();
    userHelp.preLogin();
    // Arming comes after the engine bridge exists and the timer's timeout is connected to
    // onFilesChanged.
    poll->arm();
    splash->close();
    home->show();
}

void QMainWidget::initSettings() {
    EngineDataFolder::prepare(CGlobal::getAppPath(), EngineDataFolder::locate(CGlobal::getAppDataPath()));
}

const QString &QMainWidget::menuStyleSheet() {
    static const QString sheet = QStringLiteral(
        "QMenu {background-color: white;border-style: solid;border-width: 1px 1px 1px 1px;border-color: "
        "#D8D8D8;padding:8px 10px 8px 10px;border-radius:2px;}QMenu::item{width:130px;height:24px;font-size: "
        "14px;font-family:Microsoft "
        "YaHei;color:rgba(51,51,51,1);padding-left:20px;border-radius:4px;}QMenu::item:"
        "hover {color:#347AEB;}QMenu::item:selected {color:#347AEB;}QMenu::item:pressed {color:#347AEB;}");
    return sheet;
}

void QMainWidget::initMenu() {
    menu = std::make_unique<QMenu>(this);
    // The font sizes are scaled here; languageMenu copies this already-scaled sheet.
    menu->setStyleSheet(scaledStyleSheet(menuStyleSheet()));
    auto *home = new QAction(tr("产品官网"), this);
    // The action itself is the connection's context, so the lambda is dropped with it.
    connect(home, &QAction::triggered, home,
            [] { QCommonMethod::openUrl(QStringLiteral("home"), QString()); });
    auto *help = new QAction(tr("帮助中心"), this);
    connect(help, SIGNAL(triggered()), this, SLOT(onMenuHelp()));
    auto *update = new QAction(tr("检查更新"), this);
    connect(update, SIGNAL(triggered()), this, SLOT(onMenuUpdate()));
    auto *about = new QAction(tr("关于我们"), this);
    connect(about, SIGNAL(triggered()), this, SLOT(onMenuAbout()));
    menu->addAction(home);
    menu->addSeparator();
    menu->addAction(help);
    menu->addAction(update);
    menu->addAction(about);
    menu->addSeparator();
    menu->addMenu(languageMenu());
}

// The saved language is ticked; a choice is written for the next start, when
// every window is built in it.
QMenu *QMainWidget::languageMenu() {
    // Parented to the title menu, which then owns it.
    auto *languages = new QMenu(tr("语言"), menu.get());
    languages->setStyleSheet(menu->styleSheet());
    // The group is exclusive, so only one language is ticked at a time.
    auto *group = new QActionGroup(languages);
    const QString saved = UiLanguage::saved();
    for (const UiLanguage::Choice &choice : UiLanguage::choices()) {
        QAction *entry = languages->addAction(choice.nativeName);
        entry->setCheckable(true);
        entry->setChecked(choice.code == saved);
        group->addAction(entry);
        // choice is captured by value, so each entry keeps its own code after the loop.
        connect(entry, &QAction::triggered, this, [this, choice] { onMenuLanguage(choice.code); });
    }
    return languages;
}

void QMainWidget::onMenuLanguage(const QString &code) {
    QString error;
    // On failure error holds the reason shown to the user; nothing is saved and no restart note
    // appears.
    if (!UiLanguage::save(code, error)) {
        QMsgBox::showWarning(tr("无法保存语言设置：%1").arg(error), 1, this);
        return;
    }
    QMsgBox::showInformation(tr("语言设置已保存，将在下次启动程序时生效。"), 1, this);
}

void QMainWidget::initControl() {
    // When setControl fails, construction stops with a UException carrying a message for the user.
    if (!ui.axWidget->setControl(QString::fromUtf8(engineClassId)))
        throw UException(
            "ui.axWidget->setControl(QString::fromUtf8(\"{7117dfc1-ad2a-46c9-80e0-1105ff21f19b}\"))",
            tr("初始化com组件异常，可能未注册！"), "qmainwidget", __LINE__);
    connect(ui.axWidget, SIGNAL(OnProcess(QString)), this, SLOT(onProcessXML(QString)));
    void *pVexmoor = nullptr;
    // The engine's command interface comes from the control; the QVexmoor bridge wraps that
    // pointer, and every later sendXml or doCommand goes through it.
    ui.axWidget->queryInterface(QVexmoor::interfaceId(), &pVexmoor);
    if (nullptr == pVexmoor)
        throw UException("nullptr != pVexmoor", tr("初始化activeX控件异常！"), "qmainwidget", __LINE__);
    editor = std::make_unique<QVexmoor>(static_cast<ICommandInterface *>(pVexmoor));
}

void QMainWidget::connectSignals() {
    connect(ui.btnLogin, SIGNAL(clicked()), this, SLOT(onBtnLogin()));
    connect(ui.btnCustomer, SIGNAL(clicked()), this, SLOT(onBtnCustomer()));
    connect(ui.btnMenu, SIGNAL(clicked()), this, SLOT(onBtnMenu()));
    connect(ui.btnMin, SIGNAL(clicked()), this, SLOT(onBtnMin()));
    connect(ui.btnMax, SIGNAL(clicked()), this, SLOT(onBtnMax()));
    connect(ui.btnClose, SIGNAL(clicked()), this, SLOT(onBtnClose()));
    connect(&userHelp, SIGNAL(signal_avatar(const QPixmap &)), this, SLOT(onUserAvatar(const QPixmap &)));
    connect(&userHelp, SIGNAL(signal_login(const QString &)), this, SLOT(onUserLogin(const QString &)));
    connect(&userHelp, SIGNAL(signal_logout()), this, SLOT(onUserLogout()));
    // Queued: the home page closes itself before it reports the choice.
    connect(home.get(), SIGNAL(signal_open_file(const QString &)), this, SLOT(onOpenFile(const QString &)),
            Qt::QueuedConnection);
    // Each tick of the poll's timer runs one poll cycle.
    connect(&poll->timer(), &QTimer::timeout, this, &QMainWidget::onFilesChanged);
}

void QMainWidget::watchMouse() {
    // Filters on the window and its frames let mouse events over any of them reach mouseStep; the
    // account frame also feeds accountPanelStep.
    for (QWidget *watched : {static_cast<QWidget *>(this), static_cast<QWidget *>(ui.frameMain),
                             static_cast<QWidget *>(ui.frameTitle), static_cast<QWidget *>(ui.frameUser)})
        watched->installEventFilter(this);
    // Tracking delivers MouseMove with no button held, so hitTestBorder can set a resize cursor
    // while the mouse only hovers.
    setMouseTracking(true);
    ui.frameMain->setMouseTracking(true);
    ui.frameTitle->setMouseTracking(true);
}

// --- window buttons ---------------------------------------------------------

void QMainWidget::onBtnMin() {
    showMinimized();
}

void QMainWidget::onBtnMax() {
    toggleMaximized();
}

void QMainWidget::toggleMaximized() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void QMainWidget::onBtnClose() {
    WindowControl::postClose(this);
}

// --- menu and account area ----------------------------------------------------

int QMainWidget::titleBottom() const {
    return mapToGlobal(ui.frameTitle->pos()).y() + ui.frameTitle->height();
}

QPoint QMainWidget::menuPosition() const {
    // Centres the menu under its button. For example, a button at global x 500 and 80 wide, with a
    // menu 160 wide, gives 500 - (160 - 80) / 2 = 460.
    const int x = mapToGlobal(ui.btnMenu->pos()).x() - (menu->sizeHint().width() - ui.btnMenu->width()) / 2;
    return QPoint(x, titleBottom());
}

QPoint QMainWidget::belowCentreOf(const QWidget *widget) const {
    // x is the widget's horizontal centre; the panel hangs from the title bar's bottom edge.
    return QPoint(mapToGlobal(widget->pos()).x() + widget->width() / 2, titleBottom());
}

void QMainWidget::onBtnMenu() {
    menu->exec(menuPosition());
}

void QMainWidget::onMenuHelp() {
    QCommonMethod::openUrl(QStringLiteral("tutorial"), QString());
}

void QMainWidget::onMenuAbout() {
    userHelp.showAboutDialog();
}

void QMainWidget::onMenuUpdate() {
    userHelp.checkUpdate(true);
}

void QMainWidget::onBtnLogin() {
    userHelp.login();
}

void QMainWidget::onBtnCustomer() {
    userHelp.showCustomerWidget(belowCentreOf(ui.btnCustomer));
}

void QMainWidget::onUserLogin(const QString &nickname) {
    ui.labelNickname->setText(nickname);
    ui.frameUser->setVisible(true);
    ui.btnLogin->setVisible(false);
    scheduleTitleBarRefresh();
}

void QMainWidget::onUserLogout() {
    scheduleTitleBarRefresh();
}

void QMainWidget::onUserAvatar(const QPixmap &avatar) {
    ui.labelAvatar->setPixmap(avatar);
    ui.labelAvatar->setScaledContents(true);
    scheduleTitleBarRefresh();
}

void QMainWidget::scheduleTitleBarRefresh() {
    // The repaint runs 50 ms later from the event loop, not inside the account object's signal.
    QTimer::singleShot(50, this, &QMainWidget::refreshTitleBar);
}

void QMainWidget::refreshTitleBar() {
    ui.btnLogin->update();
    ui.labelNickname->update();
    ui.labelAvatar->update();
    ui.frameUser->update();
    ui.frameTitle->update();
}

void QMainWidget::accountPanelStep(QEvent *event) {
    // One flag for the process: a press on the panel and its release.
    static bool clicked = false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        // Only the left button counts. The panel opens on a release that follows a press, and the
        // flag then resets.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (type == QEvent::MouseButtonPress) {
                clicked = true;
            } else if (clicked) {
                userHelp.showUserWidget(belowCentreOf(ui.frameUser));
                clicked = false;
            }
        }
    }
    // Hover and enter/leave events both switch the nickname colour, so either kind drives the
    // highlight.
    if (type == QEvent::HoverEnter || type == QEvent::Enter)
        ui.labelNickname->setStyleSheet(QStringLiteral("color: #3A53D2;border-color: #3A53D2;"));
    else if (type == QEvent::HoverLeave || type == QEvent::Leave)
        ui.labelNickname->setStyleSheet(QStringLiteral("color: #2D2D2D;border-color: #2D2D2D;"));
}

// --- event filter: mouse, close hook -----------------------------------------

bool QMainWidget::eventFilter(QObject *watched, QEvent *event) {
    // The account panel sees its events first; mouseStep then sees the events of every watched
    // object, the panel's included.
    if (watched == ui.frameUser)
        accountPanelStep(event);
    mouseStep(watched, event);
    // Any Close reaching a watched object asks the engine first; a refusal swallows the event and
    // the window stays open.
    if (event->type() == QEvent::Close && !engineAgreesToClose()) {
        // The user cancelled the engine's question about unsaved drawings.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The engine's floating tools go first, so their work ends cleanly; the
// engine may refuse, to keep a changed drawing open.
bool QMainWidget::engineAgreesToClose() {
    // With no engine frame window found there is nothing to ask, and the close goes on.
    QWidget *frame = WindowControl::findTopLevel(QStringLiteral("TFrameWindow"), QStringLiteral(""));
    return !frame || WindowControl::closeNow(frame);
}

void QMainWidget::mouseStep(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Global cursor positions are used, so the values match across all the filtered frames.
        pressPos = QCursor::pos();
        pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        pressed = false;
        break;
    case QEvent::MouseButtonDblClick:
        // Only a double click on the title bar maximises or restores the window.
        if (watched == ui.frameTitle)
            toggleMaximized();
        break;
    case QEvent::MouseMove:
        // While a button is held, hitTestBorder keeps the region from the last hover, so a drag
        // keeps resizing the same edge even after the cursor leaves the border.
        hitTestBorder();
        dragStep();
        break;
    default:
        break;
    }
}

void QMainWidget::hitTestBorder() {
    if (pressed)
        return;
    const QPoint c = QCursor::pos();
    const QRect g = geometry();
    // Each edge reaches 3 pixels inward. With geometry left at 100, a cursor at x 103 is on the
    // left edge and one at 104 is not.
    const bool left = c.x() <= g.left() + 3, right = c.x() >= g.right() - 3;
    const bool top = c.y() <= g.top() + 3, bottom = c.y() >= g.bottom() - 3;
    struct Row {
        bool hit;
        int region;
        Qt::CursorShape cursor;
    };
    // Corners come first, so a cursor near two edges gets the corner's region; for example, left
    // and top together give 13. The final always-true row gives region 0, the arrow cursor and a
    // plain move.
    const Row rows[] = {
        {left && top, 13, Qt::SizeFDiagCursor},
        {right && top, 14, Qt::SizeBDiagCursor},
        {left && bottom, 16, Qt::SizeBDiagCursor},
        {right && bottom, 17, Qt::SizeFDiagCursor},
        {left, 10, Qt::SizeHorCursor},
        {right, 11, Qt::SizeHorCursor},
        {top, 12, Qt::SizeVerCursor},
        {bottom, 15, Qt::SizeVerCursor},
        {true, 0, Qt::ArrowCursor},
    };
    for (const Row &row : rows) {
        if (row.hit) {
            region = row.region;
            setCursor(row.cursor);
            return;
        }
    }
}

void QMainWidget::dragStep() {
    if (!pressed)
        return;
    // In region 0 the window moves only when the press point falls inside the title frame's
    // rectangle; drags elsewhere do nothing.
    if (region == 0 && !ui.frameTitle->geometry().contains(ui.frameTitle->mapFromGlobal(pressPos)))
        return;
    const QPoint d = QCursor::pos() - pressPos;
    // pressPos follows the cursor, so d is the step since the last move, not since the press.
    pressPos = QCursor::pos();
    QPoint n = pos() + d;
    const QPoint p = pos();
    int w = width(), h = height();
    const int minW = minimumWidth(), minH = minimumHeight();
    switch (region) {
    case 0:
        move(n);
        break;
    // Left edge: the width grows by as much as the left side moves out, and the window shifts by
    // the same x, so the right edge stays put. For example, d.x of -5 widens by 5 and moves left
    // by 5. A width at or below the minimum is ignored.
    case 10:
        n.setY(p.y());
        w -= d.x();
        if (w > minW) {
            resize(w, h);
            move(n);
        }
        break;
    case 11:
        // Right and bottom edges only resize; the position is kept, and resize itself keeps the
        // size at or above the minimum.
        resize(w + d.x(), h);
        break;
    case 12:
        n.setX(p.x());
        h -= d.y();
        if (h > minH) {
            resize(w, h);
            move(n);
        }
        break;
    // The top-left corner takes both the x and the y of the move.
    case 13:
        w -= d.x();
        h -= d.y();
        if (w > minW && h > minH) {
            resize(w, h);
            move(n);
        }
        break;
    case 14:
        w += d.x();
        h -= d.y();
        if (w > minW && h > minH) {
            resize(w, h);
            // The top-right corner keeps x and moves only y, so the left edge stays put.
            n.setX(p.x());
            move(n);
        }
        break;
    case 15:
        resize(w, h + d.y());
        break;
    case 16:
        w -= d.x();
        h += d.y();
        if (w > minW && h > minH) {
            resize(w, h);
            // The bottom-left corner keeps y and moves only x, so the top edge stays put.
            n.setY(p.y());
            move(n);
        }
        break;
    case 17:
        resize(w + d.x(), h + d.y());
        break;
    default:
        break;
    }
}

void QMainWidget::resizeEvent(QResizeEvent *) {
    // The title frame and the engine control are sized by hand to the window, the control with
    // fixed margins.
    ui.frameTitle->resize(width(), ui.frameTitle->height());
    ui.axWidget->resize(width() - 6, height() - 33);
}

// --- engine events and ribbon buttons ------------------------------------------

void QMainWidget::onProcessXML(QString xml) {
    // Only events that EventParser reads as a menu-button caption are acted on; all others are
    // ignored.
    if (const auto caption = EventParser::menuButtonCaption(xml))
        dispatchMenuButton(*caption);
}

// Matched against the captions QVexmoor sent, from the same table: a
// translation cannot unbind a button.
void QMainWidget::dispatchMenuButton(const std::string &caption) {
    const RibbonButtons::Button *button = RibbonButtons::find(QString::fromStdString(caption));
    if (!button)
        return;
    const QString command = RibbonButtons::command(button->action);
    // An empty command marks a button that goes to onLinkZedorivov instead of the engine; engine
    // commands fail only into the log.
    if (command.isEmpty())
        onLinkZedorivov();
    else
        logEngineFailure(__LINE__, [&] { editor->doCommand(command); });
}

void QMainWidget::onLinkZedorivov() {
    QCommonMethod::openLink(QStringLiteral("morvane_win"), QStringLiteral("producthome"), QString());
}

// --- drawings -----------------------------------------------------------------

void QMainWidget::openDefalutFile(const QString &paths) {
    QString problem;
    // fileToLoad picks the one file to load from paths. An empty result leaves the reason in
    // problem, which is shown, and the home page stays open.
    const QString file = DrawingFiles::fileToLoad(paths, &problem);
    if (file.isEmpty()) {
        reportOpenFailures({problem}, paths);
        return;
    }
    // The reply's errors are reported against the chosen file, and the home page closes whether or
    // not the load worked.
    reportOpenFailures(askEngine(__LINE__, [&] { return editor->sendXml(DrawingFiles::loadBody(file)); }), file);
    closeHome();
}

void QMainWidget::closeHome() {
    if (home)
        home->close();
}

void QMainWidget::onOpenFile(const QString &filePath) {
    // An empty path comes from the home page's open button and lets the engine's own Open command
    // ask for a file.
    if (filePath.isEmpty())
        reportOpenFailures(askEngine(__LINE__, [&] { return editor->doCommand(QStringLiteral("Open")); }), QString());
    else
        openDefalutFile(filePath);
    closeHome();
}

// The engine's errors in its reply, or the failed call itself.
QStringList QMainWidget::askEngine(int line, const std::function<std::wstring()> &request) {
    try {
        // An empty list means the engine reported no error.
        return ReplyErrors::messages(request());
    } catch (const ComError &error) {
        logger::log(1, "qmainwidget", line, QString::fromUtf8(error.what()).toStdWString());
        // A failed call becomes a single message, so the user still learns of it.
        return {tr("The CAD engine did not answer.")};
    }
}

// The engine only notes a failed open in its command-line panel, which may
// be hidden: the user is told here (logged instead when nobody is there).
void QMainWidget::reportOpenFailures(const QStringList &reasons, const QString &path) {
    // Nothing is shown when there are no reasons, so a successful load passes silently.
    if (reasons.isEmpty())
        return;
    QString text =
        tr("The drawing could not be opened.") + QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
    // Undecodable bytes become the replacement character when the name is decoded, so its presence
    // flags a name that was not valid UTF-8.
    if (path.contains(QChar::ReplacementCharacter))
        text += QLatin1Char('\n') + tr("Its name holds bytes that are not valid UTF-8.");
    logger::log(1, "qmainwidget", __LINE__, text.toStdWString());
    QMsgBox::showWarning(text, 1, this);
}

void QMainWidget::onFilesChanged() {
    poll->cycle();
}

void QMainWidget::recordHistory(const QString &path) {
    // Each path is noted before the existence check, so recordedFiles also lists paths that are
    // not on disk.
    recorded << path;
    const std::wstring file = path.toStdWString();
    if (!pathExists(file))
        return;
    try {
        std::unique_ptr<QHistory> &history = QHistory::instance();
        // A path already in the store is updated rather than inserted a second time.
        if (history->containsFile(file))
            history->updateFile(file);
        else
            history->insertFile(file);
    } catch (const UException &error) {
        // The store is tried again for the next drawing; the poll goes on.
        logger::log(1, "qmainwidget", __LINE__, error.reportText());
    }
}
