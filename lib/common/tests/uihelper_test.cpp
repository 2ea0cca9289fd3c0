/*
 * Tests the process-wide scale factor and the helpers built on it: mapping DPI to a factor,
 * truncating pixel arithmetic, rewriting listed font-size declarations, reading style-sheet files,
 * replacing text without rescanning and centring windows. Tests in the UiHelper fixture set the
 * factor themselves and rely on the fixture to reset it.
 */
#include "uihelper.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every test leaves the process-wide factor as the next one expects it.
class UiHelper : public ::testing::Test {
protected:
    // The factor is global; without this reset a test that sets 1.75 would leave it for
    // StartsAtOneAndTheOffscreenScreenKeepsIt, which expects 1.0.
    void TearDown() override { setScaleFactor(1.0f); }
};

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes) {
    const QString path = dir.filePath("sheet.css");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

TEST_F(UiHelper, DpiMapsToTheFactorTable) {
    const struct {
        qreal dpi;
        float factor;
    } cases[] = {
        {96, 1.0f},     {100, 1.0f},  {105.6, 1.25f}, {120, 1.25f}, {134.4, 1.25f}, {144, 1.5f},
        {153.6, 1.75f}, {168, 1.75f}, {172.8, 1.75f}, {192, 2.0f},  {288, 2.0f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scaleFactorForDpi(c.dpi), c.factor) << c.dpi;
}

TEST_F(UiHelper, StartsAtOneAndTheOffscreenScreenKeepsIt) {
    EXPECT_EQ(scaleFactor(), 1.0f);
    initScaleFactor();
    EXPECT_EQ(scaleFactor(), 1.0f) << "offscreen runs at 100 DPI";
}

TEST_F(UiHelper, ScaledTruncatesTowardZero) {
    setScaleFactor(1.75f);
    // 46 times 1.75 is 80.5 and gives 80; -3 times 1.75 is -5.25 and gives -5, not -6.
    EXPECT_EQ(scaled(46), 80);
    EXPECT_EQ(scaled(-3), -5);
    EXPECT_EQ(scaled(0), 0);
}

TEST_F(UiHelper, EveryListedFontSizeScalesByTheTable) {
    const int written[] = {26, 24, 22, 20, 18, 16, 15, 14, 13, 12};
    const struct {
        float factor;
        int sizes[10];
    } columns[] = {
        {1.25f, {32, 30, 27, 25, 22, 20, 18, 17, 16, 15}},
        {1.5f, {39, 36, 33, 30, 27, 24, 22, 21, 19, 18}},
        {1.75f, {45, 42, 38, 35, 31, 28, 26, 24, 22, 21}},
        {2.0f, {52, 48, 44, 40, 36, 32, 30, 28, 26, 24}},
    };
    // Each size is scaled and truncated: at 1.25, 13 becomes 16.25 and then 16; at 1.5, 15 becomes
    // 22.5 and then 22.
    for (const auto &column : columns) {
        setScaleFactor(column.factor);
        for (int i = 0; i < 10; ++i) {
            const QString sheet = QString("QLabel { font-size: %1px; }").arg(written[i]);
            EXPECT_EQ(scaledStyleSheet(sheet), QString("QLabel { font-size: %1px; }").arg(column.sizes[i]))
                << column.factor << " " << written[i];
        }
    }
}

// Only the exact text "font-size: Npx;" with one space, px and a semicolon, for a listed N, is
// rewritten; 11 is not listed, and at factor 1.0 nothing is touched.
TEST_F(UiHelper, OnlyTheExactDeclarationFormIsScaled) {
    const struct {
        float factor;
        QString sheet, expected;
    } cases[] = {
        {1.0f, "a{font-size: 14px;}\r\nb{font-size: 26px;}", "a{font-size: 14px;}\r\nb{font-size: 26px;}"},
        {1.25f, "a{font-size: 14px;} b{font-size: 12px;}", "a{font-size: 17px;} b{font-size: 15px;}"},
        {2.0f, "a{font-size:14px;} b{font-size: 11px;} c{font-size: 14pt;} d{font-size: 14px}",
         "a{font-size:14px;} b{font-size: 11px;} c{font-size: 14pt;} d{font-size: 14px}"},
        {1.5f, "font-size: 16px;font-size: 16px;", "font-size: 24px;font-size: 24px;"},
    };
    for (const auto &c : cases) {
        setScaleFactor(c.factor);
        QString inPlace = c.sheet;
        scaleFontSizes(inPlace);
        EXPECT_EQ(inPlace, c.expected) << c.factor << " " << c.sheet.toStdString();
        EXPECT_EQ(scaledStyleSheet(c.sheet), c.expected);
    }
}

// "xxx" with x replaced by xx gives six x's rather than looping, and "aaa" with aa replaced by a
// gives "aa" because what follows the first match is a single a.
TEST_F(UiHelper, ReplaceAllDoesNotRescanWhatItInserted) {
    const struct {
        QString text, pattern, replacement, expected;
    } cases[] = {
        {"abab", "ab", "x", "xx"}, {"xxx", "x", "xx", "xxxxxx"}, {"aAa", "a", "b", "bAb"},
        {"abc", "", "z", "abc"},   {"", "a", "b", ""},           {"aaa", "aa", "a", "aa"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        replaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text.toStdString() << " / " << c.pattern.toStdString();
    }
}

TEST_F(UiHelper, ReadStyleSheetReadsUtf8AndScales) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "/* 首页 */ QLabel { font-size: 14px; }");
    EXPECT_EQ(readStyleSheet(path), QString::fromUtf8("/* 首页 */ QLabel { font-size: 14px; }"));
    setScaleFactor(1.5f);
    EXPECT_EQ(readStyleSheet(path), QString::fromUtf8("/* 首页 */ QLabel { font-size: 21px; }"));
}

TEST_F(UiHelper, ReadStyleSheetOfWhatCannotBeOpenedIsEmpty) {
    QTemporaryDir dir;
    EXPECT_TRUE(readStyleSheet(dir.filePath("missing.css")).isEmpty());
    EXPECT_TRUE(readStyleSheet(":/qss/missing.css").isEmpty());
    EXPECT_TRUE(readStyleSheet(dir.path()).isEmpty()) << "a folder";
}

TEST(CentreWindow, CentresOnAShownWindowElseOnTheScreenButNeverOffItsCorner) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    QWidget child;
    child.resize(200, 100);
    centreWindow(&child, &owner);
    // Up to 2 pixels of drift are allowed, since the corner is computed from halved integer sizes.
    EXPECT_LE((child.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

    owner.hide();
    QWidget big;
    big.resize(5000, 5000);
    // A hidden owner falls back to the screen's free area, and a window larger than that area is
    // held at its top-left corner.
    centreWindow(&big, &owner);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(big.pos(), screen.topLeft());
}
