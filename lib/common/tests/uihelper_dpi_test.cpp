// Runs with QT_FONT_DPI=144: the factor comes from the real (offscreen) screen.
#include "uihelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(UiHelperOnScreen, FactorFollowsTheFirstScreensDpi) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144);
    initScaleFactor();
    EXPECT_EQ(scaleFactor(), 1.5f);
    EXPECT_EQ(scaled(46), 69);
    EXPECT_EQ(scaledStyleSheet("QLabel{font-size: 14px;}"), "QLabel{font-size: 21px;}");
}
