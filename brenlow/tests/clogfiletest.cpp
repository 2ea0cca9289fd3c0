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
    const Case cases[] = {
        {1, L"open failed", "2024-03-05T07:08:09 L1 src/history.cpp:42 open failed\n"},
        {3, L"a\r\nb", "2024-03-05T07:08:09 L3 src/history.cpp:42 a\\r\\nb\n"},
        {2, L"\nlead\rmid\n", "2024-03-05T07:08:09 L2 src/history.cpp:42 \\nlead\\rmid\\n\n"},
        {1, L"\u4e2d\u6587", "2024-03-05T07:08:09 L1 src/history.cpp:42 \xe4\xb8\xad\xe6\x96\x87\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CLogFile::formatLine(recordAt(c.level, c.message)), QByteArray(c.line));
}

TEST(CLogFileTest, AppendsToFileInMissingFolder) {
    QTemporaryDir root;
    const QString path = root.path() + "/deep/logs/test.log";
    {
        CLogFile log(path);
        ASSERT_TRUE(log.isOpen());
        log.write(recordAt(3, L"one"));
    }
    CLogFile again(path);
    again.write(recordAt(3, L"two"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              CLogFile::formatLine(recordAt(3, L"one")) + CLogFile::formatLine(recordAt(3, L"two")));
}
