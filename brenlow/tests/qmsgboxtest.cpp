/*
 * Tests QMsgBox in headless mode (BRENLOW_NONINTERACTIVE=1): showWarning and showInformation log
 * their text and return the default button at once without showing a window. defaultButton is
 * checked against a table of button masks.
 */
#include "qmsgbox.h"
#include "logcapture.h"
#include "scopedenv.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

TEST(QMsgBoxTest, HeadlessBoxesLogTheirTextAndReturnAtOnce) {
    ScopedEnv headless("BRENLOW_NONINTERACTIVE", "1");
    LogCapture log;
    EXPECT_EQ(QMsgBox::showWarning(QString::fromUtf8("软件已启动，请勿重复运行！"), 1), QMsgBox::Ok);
    // Warnings are logged at level 2 and information at level 3.
    EXPECT_TRUE(log.contains(2, L"\u8f6f\u4ef6\u5df2\u542f\u52a8"));
    EXPECT_EQ(QMsgBox::showInformation("saved", QMsgBox::Yes | QMsgBox::No), QMsgBox::Yes);
    EXPECT_TRUE(log.contains(3, L"saved"));
    // No visible top-level widget shows that nothing was put on screen.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
}

TEST(QMsgBoxTest, DefaultButtonPrefersAcceptance) {
    // The preference order is Ok, then Yes, then Cancel, then No. A mask of 0, or one with only
    // unknown bits, falls back to Ok.
    const int cases[][2] = {
        {QMsgBox::Ok, QMsgBox::Ok},
        {0, QMsgBox::Ok},
        {QMsgBox::Ok | QMsgBox::Cancel, QMsgBox::Ok},
        {QMsgBox::Yes | QMsgBox::No, QMsgBox::Yes},
        {QMsgBox::No | QMsgBox::Cancel, QMsgBox::Cancel},
        {QMsgBox::No, QMsgBox::No},
        {64, QMsgBox::Ok}, // unknown bits only
    };
    for (const auto &c : cases)
        EXPECT_EQ(QMsgBox::defaultButton(c[0]), c[1]) << c[0];
}
