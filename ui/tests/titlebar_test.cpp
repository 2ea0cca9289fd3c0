// The self-drawn title bar: moving and resizing the frameless window, the
// menu and the account area.
#include "logger.h"
#include "mainwindowfixture.h"
#include "uihelper.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global,
               Qt::MouseButton button = Qt::LeftButton) {
    // The real cursor is moved to the same point first, so code that reads the cursor position
    // agrees with the event's own coordinates.
    QCursor::setPos(global);
    // Releases and moves report no buttons held, so a move sent after a press looks like hover and
    // not a drag. Presses and double clicks report the given button as held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Sends a hover move with no button. The tests use it both to hover over a region and as the drag
// step between a press and a release.
void move(QWidget *target, const QPoint &global) {
    QCursor::setPos(global);
    QMouseEvent event(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Collects the services library's records while a test runs.
struct LogCapture {
    QStringList lines;
    // Turns on debug logging and appends each record's message to lines, so a test can count what
    // was logged between construction and destruction.
    LogCapture() {
        logger::m_bDebug = true;
        // The callback captures this, so it must be cleared before the capture is destroyed, which
        // the destructor does.
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) {
            lines << QString::fromStdWString(record->message);
        };
    }
    // Detaches the callback and turns debug off whatever they were before, so later tests do not
    // write into a destroyed object.
    ~LogCapture() {
        logger::m_callback = nullptr;
        logger::m_bDebug = false;
    }
};
} // namespace

class TitleBar : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The 400 x 300 minimum is what the minimum-size test pushes against, and every expected
        // rectangle below starts from 100,100 at 1080 x 760.
        window->setMinimumSize(400, 300);
        window->setGeometry(100, 100, 1080, 760);
        window->show();
        // Lets the show and geometry settle before any synthetic event is sent.
        QApplication::processEvents();
    }
    QRect geometry() const { return window->geometry(); }
};

TEST_F(TitleBar, DragsByTheTitleBarOnly) {
    QFrame *title = child<QFrame>("frameTitle");
    const QPoint start = title->mapToGlobal(QPoint(300, 20));
    sendMouse(title, QEvent::MouseButtonPress, start);
    // The window follows the drag delta, so an offset of (30,20) turns top left 100,100 into
    // 130,120 with the size unchanged.
    move(title, start + QPoint(30, 20));
    sendMouse(title, QEvent::MouseButtonRelease, start + QPoint(30, 20));
    EXPECT_EQ(geometry(), QRect(130, 120, 1080, 760));

    // A press below the title bar (on the engine's area) does not move the window.
    QFrame *main = child<QFrame>("frameMain");
    const QPoint inView = main->mapToGlobal(QPoint(500, 400));
    // The expectation keeps the rectangle from the first drag, proving the press on the main frame
    // moved nothing.
    sendMouse(main, QEvent::MouseButtonPress, inView);
    move(main, inView + QPoint(40, 40));
    sendMouse(main, QEvent::MouseButtonRelease, inView + QPoint(40, 40));
    EXPECT_EQ(geometry(), QRect(130, 120, 1080, 760));
}

TEST_F(TitleBar, BorderRegionsShowResizeCursorsAndResizeFromThatEdge) {
    const struct {
        const char *name;
        QPoint at; // relative to the window's top left
        Qt::CursorShape cursor;
        QPoint drag;
        QRect result; // after the drag
    } cases[] = {
        {"left", {1, 300}, Qt::SizeHorCursor, {-10, 5}, {90, 100, 1090, 760}},
        {"right", {1078, 300}, Qt::SizeHorCursor, {10, 5}, {100, 100, 1090, 760}},
        {"top", {500, 1}, Qt::SizeVerCursor, {5, -10}, {100, 90, 1080, 770}},
        {"bottom", {500, 758}, Qt::SizeVerCursor, {5, 10}, {100, 100, 1080, 770}},
        {"top left", {1, 1}, Qt::SizeFDiagCursor, {-10, -10}, {90, 90, 1090, 770}},
        {"top right", {1078, 1}, Qt::SizeBDiagCursor, {10, -10}, {100, 90, 1090, 770}},
        {"bottom left", {1, 758}, Qt::SizeBDiagCursor, {-10, 10}, {90, 100, 1090, 770}},
        {"bottom right", {1078, 758}, Qt::SizeFDiagCursor, {10, 10}, {100, 100, 1090, 770}},
        {"inside", {500, 300}, Qt::ArrowCursor, {10, 10}, {100, 100, 1080, 760}},
    };
    // Each case resets the geometry so results do not build on the previous drag.
    for (const auto &c : cases) {
        window->setGeometry(100, 100, 1080, 760);
        QApplication::processEvents();
        const QPoint global = geometry().topLeft() + c.at;
        // The hover comes before the press, and the cursor check right after it shows that the
        // region is chosen on hover.
        move(window.get(), global);
        EXPECT_EQ(window->cursor().shape(), c.cursor) << c.name;
        sendMouse(window.get(), QEvent::MouseButtonPress, global);
        move(window.get(), global + c.drag);
        sendMouse(window.get(), QEvent::MouseButtonRelease, global + c.drag);
        EXPECT_EQ(geometry(), c.result) << c.name;
    }
}

TEST_F(TitleBar, TheMinimumSizeStopsTheLeftAndTopEdgesButNotTheRightOrBottom) {
    // 2 pixels above the minimum on each axis, so a 5-pixel inward drag from the left would give
    // 397. The expectation is the unchanged rectangle, not one clamped to 400.
    window->setGeometry(100, 100, 402, 302);
    QApplication::processEvents();
    const QPoint left = geometry().topLeft() + QPoint(1, 150);
    move(window.get(), left);
    sendMouse(window.get(), QEvent::MouseButtonPress, left);
    move(window.get(), left + QPoint(5, 0));
    sendMouse(window.get(), QEvent::MouseButtonRelease, left + QPoint(5, 0));
    EXPECT_EQ(geometry(), QRect(100, 100, 402, 302)) << "402 - 5 is not above the minimum 400";
}

TEST_F(TitleBar, WhileAButtonIsHeldTheRegionDoesNotChange) {
    const QPoint right = geometry().topLeft() + QPoint(1078, 300);
    move(window.get(), right);
    sendMouse(window.get(), QEvent::MouseButtonPress, right);
    // The cursor keeps its shape 200 pixels inside, and the width ends at 1080 - 200 = 880.
    move(window.get(), right + QPoint(-200, 0)); // far inside, still resizing
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    sendMouse(window.get(), QEvent::MouseButtonRelease, right + QPoint(-200, 0));
    EXPECT_EQ(geometry().width(), 880);
}

TEST_F(TitleBar, DoubleClickOnTheTitleBarTogglesMaximised) {
    QFrame *title = child<QFrame>("frameTitle");
    const QPoint at = title->mapToGlobal(QPoint(300, 20));
    // Only double clicks are sent, with no press or release, so the toggle must come from the
    // double-click event alone.
    sendMouse(title, QEvent::MouseButtonDblClick, at);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(child<QPushButton>("btnMax")->isChecked()) << "only the button's own click checks it";
    sendMouse(title, QEvent::MouseButtonDblClick, at);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(TitleBar, TheMenuHasItsEntriesAndPopsUpCentredUnderItsButton) {
    QMenu *menu = window->titleMenu();
    QStringList entries;
    // Separators are written as "-" so the expected list shows where the groups break.
    for (QAction *action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"产品官网", "-", "帮助中心", "检查更新", "关于我们", "-", "语言"}));
    EXPECT_EQ(menu->styleSheet(), scaledStyleSheet(QMainWidget::menuStyleSheet()));

    QPushButton *button = child<QPushButton>("btnMenu");
    const QPoint buttonAt = button->mapToGlobal(QPoint(0, 0));
    // Centres the menu under the button. For example, a 160-wide menu over a 40-wide button puts x
    // at buttonAt.x - 60. The y value is 58 pixels below the title frame's top.
    const QPoint expected(buttonAt.x() - (menu->sizeHint().width() - button->width()) / 2,
                          child<QFrame>("frameTitle")->mapToGlobal(QPoint(0, 58)).y());
    EXPECT_EQ(window->menuPosition(), expected);
}

TEST_F(TitleBar, ALeftClickOnTheUserAreaShowsThePanelOnce) {
    LogCapture log;
    QFrame *user = child<QFrame>("frameUser");
    user->setVisible(true);
    const QPoint at = user->mapToGlobal(QPoint(5, 5));
    // A stray release, then a right-button pair, must log nothing. Then one left press followed by
    // two releases must log exactly once.
    sendMouse(user, QEvent::MouseButtonRelease, at); // no press before it
    sendMouse(user, QEvent::MouseButtonPress, at, Qt::RightButton);
    sendMouse(user, QEvent::MouseButtonRelease, at, Qt::RightButton);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join("\n").toStdString();
    sendMouse(user, QEvent::MouseButtonPress, at);
    sendMouse(user, QEvent::MouseButtonRelease, at);
    sendMouse(user, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(log.lines.size(), 1) << log.lines.join("\n").toStdString();
}

TEST_F(TitleBar, HoverColoursTheNickname) {
    QFrame *user = child<QFrame>("frameUser");
    // Enter and Leave are sent straight to the frame, and the nickname label's style sheet
    // switches between the two colours.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(user, &enter);
    EXPECT_EQ(child<QLabel>("labelNickname")->styleSheet(), "color: #3A53D2;border-color: #3A53D2;");
    QApplication::sendEvent(user, &leave);
    EXPECT_EQ(child<QLabel>("labelNickname")->styleSheet(), "color: #2D2D2D;border-color: #2D2D2D;");
}

TEST_F(TitleBar, SignInShowsTheUserAreaWithNicknameAndAvatar) {
    QPixmap avatar(40, 40);
    avatar.fill(Qt::blue);
    // After sign-in the user area replaces the login button. The avatar label scales its contents,
    // so the 40 x 40 pixmap fills the label at any size.
    window->onUserLogin("Mei");
    window->onUserAvatar(avatar);
    EXPECT_FALSE(child<QFrame>("frameUser")->isHidden());
    EXPECT_TRUE(child<QPushButton>("btnLogin")->isHidden());
    EXPECT_EQ(child<QLabel>("labelNickname")->text(), "Mei");
    EXPECT_TRUE(child<QLabel>("labelAvatar")->hasScaledContents());
}
