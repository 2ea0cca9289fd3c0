/*
 * Tests QUserHelp together with the QUser singleton and its settings file under XDG_CONFIG_HOME.
 * preLogin signs in the nickname stored as account/nickname. Headless login takes the nickname
 * from BRENLOW_NICKNAME and stores it, and logout forgets it. Each step is checked through spies
 * on the login, avatar and logout signals. Dialogs log their text in headless mode; the last test
 * turns interactive mode on to check where the user popup appears.
 */
#include "quserhelp.h"
#include "cglobal.h"
#include "logcapture.h"
#include "qpopuppanel.h"
#include "quser.h"
#include "scopedenv.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QUserHelpTest : public testing::Test {
protected:
    void SetUp() override {
        // Cleared so that a headless login fails unless a test sets a nickname itself.
        qunsetenv("BRENLOW_NICKNAME");
        QUser::Instance()->signOut();
    }
    void TearDown() override { QUser::Instance()->signOut(); }

    // Writes to the same file that QUser::settingsPath returns. QSettings writes the change when
    // it is destroyed, so the value is on disk when this helper returns.
    static void storeAccount(const QString &nickname) {
        QSettings settings(qEnvironmentVariable("XDG_CONFIG_HOME") + "/vexmoor/brenlow.ini",
                           QSettings::IniFormat);
        settings.setValue("account/nickname", nickname);
    }

    // Members are built in declaration order, so headless mode is set before help and the spies
    // exist.
    ScopedEnv headless{"BRENLOW_NONINTERACTIVE", "1"};
    QUserHelp help{nullptr, nullptr};
    QSignalSpy loginSpy{&help, &QUserHelp::signal_login};
    QSignalSpy avatarSpy{&help, &QUserHelp::signal_avatar};
    QSignalSpy logoutSpy{&help, &QUserHelp::signal_logout};
};

} // namespace

TEST_F(QUserHelpTest, SettingsFileFollowsXdgConfigHome) {
    EXPECT_EQ(QUser::settingsPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/vexmoor/brenlow.ini");
}

TEST_F(QUserHelpTest, PreLoginWithoutAccountStaysSignedOut) {
    EXPECT_FALSE(help.preLogin());
    EXPECT_FALSE(QUser::Instance()->online());
    EXPECT_EQ(loginSpy.count(), 0);
    EXPECT_EQ(avatarSpy.count(), 0);
}

TEST_F(QUserHelpTest, PreLoginSignsInStoredAccount) {
    storeAccount("Ada Lovelace");
    EXPECT_TRUE(help.preLogin());
    EXPECT_TRUE(QUser::Instance()->online());
    EXPECT_EQ(QUser::Instance()->nickname(), "Ada Lovelace");
    ASSERT_EQ(loginSpy.count(), 1);
    EXPECT_EQ(loginSpy.at(0).at(0).toString(), "Ada Lovelace");
    ASSERT_EQ(avatarSpy.count(), 1);
    EXPECT_FALSE(avatarSpy.at(0).at(0).value<QPixmap>().isNull());
}

TEST_F(QUserHelpTest, HeadlessLoginUsesPresetNicknameAndRemembersIt) {
    // Without a preset nickname, headless login fails and emits nothing.
    EXPECT_FALSE(help.login());
    EXPECT_EQ(loginSpy.count(), 0);

    ScopedEnv nickname("BRENLOW_NICKNAME", "张三");
    EXPECT_TRUE(help.login());
    ASSERT_EQ(loginSpy.count(), 1);
    EXPECT_EQ(loginSpy.at(0).at(0).toString(), QString::fromUtf8("张三"));
    EXPECT_EQ(avatarSpy.count(), 1);

    // A second QUserHelp finds the nickname that login stored, so login also wrote the account.
    QUserHelp nextStart(nullptr, nullptr);
    EXPECT_TRUE(nextStart.preLogin());
    EXPECT_EQ(QUser::Instance()->nickname(), QString::fromUtf8("张三"));
}

TEST_F(QUserHelpTest, LogoutForgetsAccount) {
    storeAccount("Ada");
    ASSERT_TRUE(help.preLogin());
    help.logout();
    EXPECT_EQ(logoutSpy.count(), 1);
    EXPECT_FALSE(QUser::Instance()->online());
    // preLogin failing after logout shows the stored account was removed, not just the session
    // ended.
    EXPECT_FALSE(help.preLogin());
}

TEST_F(QUserHelpTest, HeadlessDialogsLogTheirText) {
    // The product supplies the name and version that the update and about texts show.
    QUser::Instance()->setProduct(QDtaProduct(3, "vexmoor_win", "Halvern", "2.0.0.5"));
    storeAccount("Ada");
    ASSERT_TRUE(help.preLogin());
    // getBuildDate gives an integer in yyyyMMdd form; the about text must show it as yyyy-MM-dd.
    const QDate built = QDate::fromString(QString::number(CGlobal::getBuildDate()), "yyyyMMdd");
    LogCapture log;

    // A silent check logs no box, while an explicit one logs a "QMsgBox: " line that carries the
    // version.
    help.checkUpdate(false);
    EXPECT_FALSE(log.contains(3, L"QMsgBox"));
    help.checkUpdate(true);
    EXPECT_TRUE(log.contains(3, L"QMsgBox: ") && log.contains(3, L"2.0.0.5"));
    help.showAboutDialog();
    EXPECT_TRUE(log.contains(3, L"Halvern"));
    EXPECT_TRUE(log.contains(3, built.toString("yyyy-MM-dd").toStdWString()));
    help.showUserWidget(QPoint(10, 10));
    EXPECT_TRUE(log.contains(3, L": Ada"));
    help.showCustomerWidget(QPoint(10, 10));
    EXPECT_TRUE(log.contains(3, L"support@vexmoor.example"));
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
}

TEST_F(QUserHelpTest, UserPopupSitsBelowAnchorAndSignsOut) {
    // Overrides the fixture's headless setting for this test, so a real popup is created.
    ScopedEnv interactive("BRENLOW_NONINTERACTIVE", "0");
    QWidget window;
    QUserHelp windowHelp(&window, nullptr);
    QSignalSpy logout(&windowHelp, &QUserHelp::signal_logout);
    storeAccount("Ada");
    ASSERT_TRUE(windowHelp.preLogin());

    windowHelp.showUserWidget(QPoint(400, 300));
    QPopupPanel *popup = window.findChild<QPopupPanel *>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The popup's top edge sits at the anchor's y, and it is centred on the anchor's x within one
    // pixel to allow for integer halving.
    EXPECT_EQ(popup->y(), 300);
    EXPECT_LE(qAbs(popup->geometry().center().x() - 400), 1);

    // The popup's button signs out: it emits logout once, takes the user offline and hides the
    // popup.
    QPushButton *signOut = popup->findChild<QPushButton *>();
    ASSERT_NE(signOut, nullptr);
    signOut->click();
    EXPECT_EQ(logout.count(), 1);
    EXPECT_FALSE(QUser::Instance()->online());
    EXPECT_FALSE(popup->isVisible());
}
