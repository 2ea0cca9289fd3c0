/*
 * Tests the main window built by MainWindowFixture: a frameless title bar stacked over the hosted
 * ActiveX control, the home page as a tool window in front of it, resizing, maximise and minimise,
 * and closing. The close is posted to the queue and first closes untitled widgets whose
 * windowClassName property is TFrameWindow; the main window stays open if such a frame refuses. A
 * parameterised suite checks that construction throws UException naming the failed check when the
 * control cannot be created.
 */
#include "mainwindowfixture.h"
#include "qhomewidget.h"
#include "scopedenv.h"
#include "uexception.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

using MainWindow = MainWindowFixture;

TEST_F(MainWindow, IsFramelessWithItsTitleBarOverTheHostedControl) {
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvern"));
    EXPECT_EQ(child<QLabel>("labelTitle")->text(), QStringLiteral("Halvern"));
    EXPECT_TRUE(child<QFrame>("frameUser")->isHidden());
    EXPECT_TRUE(child<QPushButton>("btnLogin")->isHidden());
    EXPECT_TRUE(child<QPushButton>("btnCustomer")->isHidden());
    EXPECT_FALSE(child<QPushButton>("btnMenu")->isHidden());
    ASSERT_NE(control(), nullptr);
    EXPECT_EQ(child<QAxWidget>("axWidget")->geometry(), QRect(3, 30, 1072, 721));
    // The title bar is stacked above the control it overlaps.
    const QObjectList &stack = child<QFrame>("frameMain")->children();
    // A later sibling is drawn above an earlier one, so the higher index puts the title frame on
    // top.
    EXPECT_GT(stack.indexOf(child<QFrame>("frameTitle")), stack.indexOf(child<QAxWidget>("axWidget")));
}

// The home page is visible once the fixture has built the window; after the main window is shown,
// the home page must become active, with the main window's handle as its transient parent.
TEST_F(MainWindow, TheHomePageComesUpInFrontOfTheMainWindowAsItsToolWindow) {
    QWidget *home = window->homePage();
    ASSERT_TRUE(home->isVisible()) << "shown while the main window is built";
    window->show(); // afterwards, as start-up does
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == home; }))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(home->windowType(), Qt::Tool);
    ASSERT_NE(home->windowHandle(), nullptr);
    EXPECT_EQ(home->windowHandle()->transientParent(), window->windowHandle())
        << "a window manager keeps it above the main window";
}

TEST_F(MainWindow, ResizingFitsTitleBarAndControl) {
    window->show();
    window->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(child<QFrame>("frameTitle")->width(), 900);
    // 900x600 leaves 894x567: 3 pixels off each side, 30 at the top and 3 at the bottom.
    EXPECT_EQ(child<QAxWidget>("axWidget")->geometry(), QRect(3, 30, 894, 567));
}

// btnMax is checkable, and its checked state follows maximisation.
TEST_F(MainWindow, MaximiseTogglesAndMinimiseMinimises) {
    window->show();
    QTest::mouseClick(child<QPushButton>("btnMax"), Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(child<QPushButton>("btnMax")->isChecked());
    QTest::mouseClick(child<QPushButton>("btnMax"), Qt::LeftButton);
    EXPECT_FALSE(window->isMaximized());
    QTest::mouseClick(child<QPushButton>("btnMin"), Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
}

// Both frames carry the engine class name, but only the untitled one is closed.
TEST_F(MainWindow, CloseIsPostedAndClosesTheEngineFrameFirst) {
    QWidget engineFrame;
    engineFrame.setProperty("windowClassName", "TFrameWindow");
    engineFrame.show();
    QWidget titledFrame;
    titledFrame.setProperty("windowClassName", "TFrameWindow");
    titledFrame.setWindowTitle("Batch");
    titledFrame.show();
    window->show();

    QTest::mouseClick(child<QPushButton>("btnClose"), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible()) << "the close runs later, from the queue";
    // QTRY_ macros report to QTest, not to this test: wait, then check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_FALSE(engineFrame.isVisible());
    EXPECT_TRUE(titledFrame.isVisible());
}

namespace {
// An engine frame whose user answers its question about unsaved drawings.
class AnsweringFrame : public QWidget {
public:
    // Marked by the property the close path looks for; asked counts the close events, and agree
    // decides whether each is accepted.
    explicit AnsweringFrame(bool agree) : agree(agree) { setProperty("windowClassName", "TFrameWindow"); }
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *event) override {
        ++asked;
        event->setAccepted(agree);
    }

private:
    bool agree;
};
} // namespace

// The refusing frame is asked once by the posted close and again by the direct close(); both times
// the main window stays open.
TEST_F(MainWindow, StaysOpenWhenTheEngineRefusesToClose) {
    AnsweringFrame refusing(false);
    refusing.show();
    window->show();
    QTest::mouseClick(child<QPushButton>("btnClose"), Qt::LeftButton);
    QTRY_COMPARE(refusing.asked, 1);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(refusing.isVisible());
    EXPECT_FALSE(window->close()) << "a direct close is refused the same way";
    EXPECT_EQ(refusing.asked, 2);
}

TEST_F(MainWindow, ClosesWhenTheEngineAgrees) {
    AnsweringFrame agreeing(true);
    agreeing.show();
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(agreeing.asked, 1);
    EXPECT_FALSE(window->isVisible());
}

// variable is null for the case that points the control-path variable at an empty folder;
// otherwise it names a variable that is set to 1.
struct ControlFailure {
    const char *variable;
    const char *expression;
    const char *message;
};

class MissingControl : public ::testing::TestWithParam<ControlFailure> {};

TEST_P(MissingControl, ConstructionThrowsTheCheckThatFailed) {
    const ControlFailure &failure = GetParam();
    QTemporaryDir empty;
    // Either the control's interface is refused, or no plugin answers to the class id.
    ScopedEnv setting(failure.variable ? failure.variable : "VEXMOOR_CONTROL_PATH",
                      failure.variable ? QByteArray("1") : empty.path().toUtf8());
    // Construction alone must throw; the expression, message and file name of the failed check are
    // compared.
    try {
        QMainWidget window;
        ADD_FAILURE() << "no UException";
    } catch (const UException &error) {
        EXPECT_EQ(error.expression(), QString::fromUtf8(failure.expression).toStdWString());
        EXPECT_EQ(error.message(), QString::fromUtf8(failure.message).toStdWString());
        EXPECT_EQ(error.file(), L"qmainwidget");
    }
}

// One case has no plugin, so setControl fails; the other sets FAKECONTROL_NO_INTERFACE, so the
// interface pointer check fails.
INSTANTIATE_TEST_SUITE_P(
    InitControl, MissingControl,
    ::testing::Values(ControlFailure{nullptr,
                                     "ui.axWidget->setControl(QString::fromUtf8(\"{7117dfc1-ad2a-46c9-80e0-"
                                     "1105ff21f19b}\"))",
                                     "初始化com组件异常，可能未注册！"},
                      ControlFailure{"FAKECONTROL_NO_INTERFACE", "nullptr != pVexmoor",
                                     "初始化activeX控件异常！"}));
