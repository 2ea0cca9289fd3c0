/*
 * Checks the shared string helpers against fixed inputs: UTF-8 and wide conversion in both
 * directions, the exceptions raised for bytes that are not UTF-8 or GBK, formatW's wide %s and its
 * empty result on failing or oversized formats, the strict tolerance of floatEquals, and GBK
 * conversion both ways.
 */
#include "gbkconverter.h"
#include "stringutils.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

TEST(StringUtils, Utf8AndWideRoundTrip) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"/图纸/平面 & 1.dxf", L"/图纸/平面 & 1.dxf"},
        {"\xF0\x9F\x93\x90", L"\U0001F4D0"}, // outside the BMP: one wide character here
    };
    for (const auto &c : cases) {
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

TEST(StringUtils, InvalidUtf8Throws) {
    // The second literal is split so that the hex escape stops after FF; written as one literal,
    // the b would be read as a further hex digit.
    for (const std::string bad : {"\xC3",
                                  "a\xFF"
                                  "b",
                                  "\xE4\xB8", "\xC0\xAF"})
        EXPECT_THROW(utf8ToWide(bad), std::range_error);
}

TEST(StringUtils, FormatWTakesWideStringsForPercentS) {
    EXPECT_EQ(formatW(L"<load file=\"%s\"/>", L"/d/图纸 1.dxf"), L"<load file=\"/d/图纸 1.dxf\"/>");
    EXPECT_EQ(formatW(L"%d-%s-%5.1f%%", 7, L"x", 2.25), L"7-x-  2.2%");
    EXPECT_EQ(formatW(L"%hs and %ls", "narrow", L"wide"), L"narrow and wide");
    const std::wstring longPath(5000, L'a');
    EXPECT_EQ(formatW(L"[%s]", longPath.c_str()), L"[" + longPath + L"]");
}

TEST(StringUtils, FormatWGivesUpEarlyOnAFormatThatCannotSucceed) {
    // ru_maxrss is the peak resident size in kilobytes, so the bound below is 16 MiB; a failing
    // format that kept enlarging its buffer towards the cap would exceed it.
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    // Fails for a reason other than size: growing the buffer cannot help.
    EXPECT_EQ(formatW(L"<load file=\"%hs\"/>", "\xFF\xFE"), L"") << "not a multibyte text";
    EXPECT_EQ(formatW(L"%d %", 5), L"") << "broken format";
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes of peak memory spent";

    EXPECT_EQ(formatW(L"%900000d", 7).size(), 900000u);
    EXPECT_EQ(formatW(L"%2000000d", 7), L"") << "over the cap of a million characters";
}

TEST(StringUtils, FloatEqualsNeedsTheToleranceStrictlyAbove) {
    EXPECT_TRUE(floatEquals(1.0f, 1.0f, 1e-7f));
    // The difference must be below the tolerance: 0.5 against 0.5 is false, 0.25 against 0.5 is
    // true, and 0.25 against 1e-7 is false.
    EXPECT_FALSE(floatEquals(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(floatEquals(1.0f, 1.25f, 0.5f));
    EXPECT_FALSE(floatEquals(1.0f, 1.25f, 1e-7f));
}

TEST(GbkConverter, ConvertsChineseBothWaysAndRejectsBadBytes) {
    const std::string gbk = "\xCD\xBC\xD6\xBD.dwg"; // 图纸.dwg
    EXPECT_EQ(GbkConverter::fromBytes(gbk), L"图纸.dwg");
    EXPECT_EQ(GbkConverter::toBytes(L"图纸.dwg"), gbk);
    EXPECT_EQ(GbkConverter::fromBytes("plain"), L"plain");
    EXPECT_THROW(GbkConverter::fromBytes("\xCD"), std::range_error);
    EXPECT_THROW(GbkConverter::toBytes(L"\U0001F4D0"), std::range_error);
}
