/*
 * Tests the logger's global state (m_bDebug, m_callback), log's rule for forwarding, the fields of
 * the record it hands on, the BRENLOW_LOG macro with sourceName, and the printf-like _format. The
 * fixture copies both globals when gtest builds it for each test and restores them in TearDown, so
 * a test may set them freely.
 */
#include "logger.h"

#include <ctime>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Puts the logger back as it was, whatever a test sets.
class LoggerTest : public testing::Test {
protected:
    void TearDown() override {
        logger::m_bDebug = m_debug;
        logger::m_callback = m_callback;
    }

private:
    bool m_debug = logger::m_bDebug;
    logger::Callback m_callback = logger::m_callback;
};

} // namespace

TEST_F(LoggerTest, ForwardsErrorsAlwaysAndTheRestOnlyInDebug) {
    struct Case {
        int level;
        bool debug;
        bool callback;
        bool forwarded;
    };
    // Levels 0 and 1 are forwarded whatever the debug flag; 2 and 3 only with debug on. With no
    // callback nothing is forwarded, and log must cope with the null callback.
    const Case cases[] = {
        {0, false, true, true},  {1, false, true, true},   {2, false, true, false},
        {3, false, true, false}, {2, true, true, true},    {3, true, true, true},
        {1, true, true, true},   {1, false, false, false}, {3, true, false, false},
    };
    for (const Case &c : cases) {
        std::vector<logger::LogRecord> seen;
        logger::m_bDebug = c.debug;
        // Reset each time so the previous case's lambda, which captures a vector that has gone out
        // of scope, can never be called.
        logger::m_callback = nullptr;
        if (c.callback)
            logger::m_callback = [&seen](std::shared_ptr<logger::LogRecord> record) {
                seen.push_back(*record);
            };
        logger::log(c.level, "file.cpp", 7, L"message");
        EXPECT_EQ(seen.size(), c.forwarded ? 1u : 0u)
            << "level " << c.level << " debug " << c.debug << " callback " << c.callback;
    }
}

TEST_F(LoggerTest, RecordCarriesEverything) {
    std::shared_ptr<logger::LogRecord> seen;
    logger::m_callback = [&seen](std::shared_ptr<logger::LogRecord> record) { seen = record; };
    // The record time is epoch seconds, bracketed by two std::time calls, so the check holds
    // without controlling the clock.
    const std::int64_t before = std::time(nullptr);
    logger::log(1, "cwinapp", 90, L"\u9519\u8bef");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->level, 1);
    EXPECT_EQ(seen->line, 90);
    EXPECT_EQ(seen->file, "cwinapp");
    EXPECT_EQ(seen->message, L"\u9519\u8bef");
    EXPECT_GE(seen->time, before);
    EXPECT_LE(seen->time, std::int64_t(std::time(nullptr)));
}

TEST_F(LoggerTest, TheMacroNamesTheShortSourceAndTheCallersLine) {
    std::shared_ptr<logger::LogRecord> seen;
    logger::m_callback = [&seen](std::shared_ptr<logger::LogRecord> record) { seen = record; };
    // __LINE__ + 1 is the line of the macro call, so the macro must record its caller's line and
    // not a line inside logger.
    const int line = __LINE__ + 1;
    BRENLOW_LOG(1, L"%d files", 3);
    ASSERT_TRUE(seen);
    // The file field is the source name with folder and extension removed; the loop shows
    // sourceName strips both and leaves a bare name as it is.
    EXPECT_EQ(seen->file, "loggertest");
    EXPECT_EQ(seen->line, line);
    EXPECT_EQ(seen->message, L"3 files");
    for (const char *path : {"/build/src/qhttpclient.cpp", "qhttpclient.cpp", "qhttpclient"})
        EXPECT_EQ(logger::sourceName(path), "qhttpclient") << path;
}

TEST(LoggerFormatTest, FollowsGlibcWideRules) {
    // In a wide format, %ls takes a wide string and %s a narrow one, following glibc's swprintf
    // rules.
    EXPECT_EQ(logger::_format(L"%d-%ls-%s", 7, L"\u4e2d", "narrow"), L"7-\u4e2d-narrow");
    EXPECT_EQ(logger::_format(L"100%%"), L"100%");
    const std::wstring longText(5000, L'x');
    // 5000 characters show that the output is not limited to a small fixed buffer.
    EXPECT_EQ(logger::_format(L"[%ls]", longText.c_str()), L"[" + longText + L"]");
    EXPECT_EQ(logger::_format(nullptr), L"");
    // A null format gives an empty string, and so does a narrow argument that cannot be converted
    // as multibyte text; no partial result is returned.
    EXPECT_EQ(logger::_format(L"[%s]", "\xFF\xFE"), L"") << "a narrow text that is not multibyte";
}
