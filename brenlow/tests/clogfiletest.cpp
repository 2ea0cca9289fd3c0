/*
 * Tests CLogFile, which turns a logger::LogRecord into one UTF-8 line of the form "time Llevel
 * file:line message" and appends such lines to a file. formatLine is checked as a pure function
 * over a table of messages. A file is then written through two CLogFile objects in turn to show
 * that the second one appends. Last, overlong fields are checked to be cut with a note of their
 * full length.
 */
#include "clogfile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

logger::LogRecord recordAt(int level, const std::wstring &message) {
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    return {level, 42, when.toSecsSinceEpoch(), "src/history.cpp", message};
}

} // namespace

TEST(CLogFileTest, FormatsOneLinePerRecord) {
    struct Case {
        int level;
        std::wstring message;
        const char *line;
    };
    // Each kind of line break (CRLF as one break, lone CR or LF, U+2028, vertical tab) becomes " |
    // ". Trailing breaks are dropped, but a leading one leaves an empty first piece. So
    // "\nlead\rmid\n\n" gives two spaces after "42" and then "| lead | mid". The last case shows
    // wide text written as UTF-8.
    const Case cases[] = {
        {1, L"open failed", "2024-03-05T07:08:09 L1 src/history.cpp:42 open failed\n"},
        {3, L"a\r\nb", "2024-03-05T07:08:09 L3 src/history.cpp:42 a | b\n"},
        {1, L"exception\r\nfile: qtable(7)\r\nexpress: i < n\r\n",
         "2024-03-05T07:08:09 L1 src/history.cpp:42 exception | file: qtable(7) | express: i < n\n"},
        {2, L"\nlead\rmid\n\n", "2024-03-05T07:08:09 L2 src/history.cpp:42  | lead | mid\n"},
        {2, L"a\u2028b\vc", "2024-03-05T07:08:09 L2 src/history.cpp:42 a | b | c\n"},
        {1, L"\u4e2d\u6587", "2024-03-05T07:08:09 L1 src/history.cpp:42 \xe4\xb8\xad\xe6\x96\x87\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CLogFile::formatLine(recordAt(c.level, c.message)), QByteArray(c.line));
}

TEST(CLogFileTest, AppendsToFileInMissingFolder) {
    // The folders "deep/logs" do not exist yet, so CLogFile must create them before it can open
    // the file.
    QTemporaryDir root;
    const QString path = root.path() + "/deep/logs/test.log";
    {
        // This object is destroyed at the closing brace, so its line is on disk before the second
        // object opens the same path.
        CLogFile log(path);
        ASSERT_TRUE(log.isOpen());
        log.write(recordAt(3, L"one"));
    }
    // Reopening must append rather than truncate: the file has to hold both lines in order.
    CLogFile again(path);
    again.write(recordAt(3, L"two"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              CLogFile::formatLine(recordAt(3, L"one")) + CLogFile::formatLine(recordAt(3, L"two")));
}

TEST(CLogFileTest, CapsAnOverlongFieldAndSaysHowLongItWas) {
    // The path is 1 + 99999 = 100000 characters; with the 12 characters of "cannot open " the
    // message is 100012 long, the figure the note must report.
    const std::wstring path = L"/" + std::wstring(99999, L'p');
    const struct {
        const char *name;
        logger::LogRecord record;
        QString kept;
        int length;
    } cases[] = {
        {"message", recordAt(1, L"cannot open " + path), "cannot open /ppp", 100012},
        {"file", {1, 7, 0, std::string(100000, 'f'), L"short"}, "L1 fff", 100000},
    };
    // kept is the start of the field that must survive the cut: "/ppp" for the message, and "L1
    // fff" for the file, which follows the level.
    for (const auto &c : cases) {
        const QString line = QString::fromUtf8(CLogFile::formatLine(c.record));
        // Even with two fields at the cap, a line stays under twice maxFieldLength plus room for
        // the fixed parts.
        EXPECT_LT(line.size(), 2 * CLogFile::maxFieldLength + 100) << c.name;
        EXPECT_TRUE(line.contains(c.kept)) << c.name;
        EXPECT_TRUE(line.contains(QStringLiteral("\u2026 (%1 characters)").arg(c.length))) << c.name;
        // Exactly one newline, so a cut never splits or drops the record terminator.
        EXPECT_EQ(line.count('\n'), 1) << c.name;
    }
    // A field of exactly maxFieldLength characters is kept whole. The expected text spells 4096,
    // so this test assumes that is maxFieldLength.
    const std::wstring fits(CLogFile::maxFieldLength, L'x');
    EXPECT_TRUE(
        CLogFile::formatLine(recordAt(1, fits)).endsWith(QByteArray(" ") + QByteArray(4096, 'x') + "\n"))
        << "a field of the greatest length stays whole";
}
