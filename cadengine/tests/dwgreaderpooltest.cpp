#include "io/dwg/dwgreaderpool.h"
#include "io/dwg/dwgconverter.h"
#include "io/dwg/dwgreader.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

using namespace cadengine;

namespace {

class DwgReaderPooling : public testing::Test {
protected:
    // A "drawing" whose first line tells the fake reader what to do.
    QString drawing(const QString &name, const QByteArray &content) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir m_dir;
    ScopedEnv m_script{"CADENGINE_DWG_SCRIPT", CADENGINE_FAKE_DWG_READER};
};

QString layerOf(const QByteArray &dxf) {
    Drawing drawing;
    QString error;
    if (!DwgReader::readDxfText(dxf, QStringLiteral("fake.dwg"), drawing, error))
        return error;
    return drawing.layers().isEmpty() ? QString() : drawing.layers().last().name;
}

} // namespace

// After a reader crashes, hangs or talks nonsense on one drawing, the next drawing still reads,
// with a new reader; between good drawings the reader is kept.
TEST_F(DwgReaderPooling, AFailingReaderIsReplacedAndTheNextDrawingReads) {
    DwgReaderPool pool(1);
    DwgConverter converter(2000, &pool);
    const struct {
        const char *content;
        DwgConverter::Failure failure;
        const char *message;
        bool sameReader;
    } table[] = {
        {"first", DwgConverter::Failure::None, "", false},
        {"second", DwgConverter::Failure::None, "", true},
        {"crash", DwgConverter::Failure::Failed, "the DWG reader failed", true},
        {"after crash", DwgConverter::Failure::None, "", false},
        {"hang", DwgConverter::Failure::TimeLimit, "took longer than 2 s and was stopped", true},
        {"after hang", DwgConverter::Failure::None, "", false},
        {"garbage", DwgConverter::Failure::Failed, "unreadable answer from the reader", true},
        {"after garbage", DwgConverter::Failure::None, "", false},
        {"refuse 4", DwgConverter::Failure::Damaged, "is damaged or incomplete", true},
        {"after refusal", DwgConverter::Failure::None, "", true},
    };
    pid_t previous = 0;
    int index = 0;
    for (const auto &row : table) {
        SCOPED_TRACE(row.content);
        const QString path = drawing(QStringLiteral("%1.dwg").arg(index++), row.content);
        QByteArray dxf;
        QString error;
        const bool ok = converter.toText(path, dxf, error);
        EXPECT_EQ(converter.failure(), row.failure);
        if (ok) {
            EXPECT_EQ(layerOf(dxf), QString::fromLatin1(row.content));
            ASSERT_EQ(pool.pids().size(), 1);
            EXPECT_EQ(pool.pids().first() == previous, row.sameReader);
            previous = pool.pids().first();
        } else {
            EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
            EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
            if (row.failure != DwgConverter::Failure::Damaged) {
                EXPECT_TRUE(pool.pids().isEmpty()) << "a failed reader is not kept";
            }
        }
    }
}

// A reader killed while idle (from outside, or with the thread that started it) costs the next
// drawing nothing.
TEST_F(DwgReaderPooling, AReaderThatDiedWhileIdleIsStartedAgainSilently) {
    DwgReaderPool pool(1);
    DwgConverter converter(5000, &pool);
    QByteArray dxf;
    QString error;
    ASSERT_TRUE(converter.toText(drawing("a.dwg", "a"), dxf, error)) << error.toStdString();
    const pid_t first = pool.pids().value(0);
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    // Wholly ended (every thread), yet left for the pool to reap.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            siginfo_t info{};
            return waitid(P_PID, id_t(first), &info, WEXITED | WNOWAIT | WNOHANG) == 0 &&
                   info.si_pid == first;
        },
        10000));
    EXPECT_TRUE(converter.toText(drawing("b.dwg", "b"), dxf, error)) << error.toStdString();
    EXPECT_EQ(layerOf(dxf), "b");
    EXPECT_NE(pool.pids().value(0), first);
}

// With room for two, a drawing does not wait for a reader that is busy with another.
TEST_F(DwgReaderPooling, APoolOfTwoReadsTwoDrawingsAtOnce) {
    DwgReaderPool pool(2);
    const QString release = m_dir.filePath("release");
    const QString blocked = drawing("blocked.dwg", "block " + QFile::encodeName(release));
    bool firstOk = false;
    std::thread first([&] {
        DwgConverter converter(20000, &pool);
        QByteArray dxf;
        QString error;
        firstOk = converter.toText(blocked, dxf, error);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return pool.pids().size() == 1; }, 10000));
    DwgConverter converter(20000, &pool);
    QByteArray dxf;
    QString error;
    EXPECT_TRUE(converter.toText(drawing("free.dwg", "free"), dxf, error)) << error.toStdString();
    EXPECT_EQ(layerOf(dxf), "free");
    EXPECT_EQ(pool.pids().size(), 2);
    QFile(release).open(QIODevice::WriteOnly);
    first.join();
    EXPECT_TRUE(firstOk);
    pool.setSize(1);
    EXPECT_EQ(pool.pids().size(), 1) << "readers beyond a smaller size end";
}

// A reader started from a thread that has since ended is still there: the parent-death signal
// follows the thread that forked it, so readers are forked from one that lasts.
TEST_F(DwgReaderPooling, AReaderOutlivesTheThreadThatNeededIt) {
    DwgReaderPool pool(1);
    std::thread([&] {
        DwgConverter converter(5000, &pool);
        QByteArray dxf;
        QString error;
        EXPECT_TRUE(converter.toText(drawing("a.dwg", "a"), dxf, error)) << error.toStdString();
    }).join();
    const pid_t reader = pool.pids().value(0);
    ASSERT_GT(reader, 0);
    DwgConverter converter(5000, &pool);
    QByteArray dxf;
    QString error;
    EXPECT_TRUE(converter.toText(drawing("b.dwg", "b"), dxf, error)) << error.toStdString();
    EXPECT_EQ(pool.pids().value(0), reader);
}

TEST_F(DwgReaderPooling, AnEndedPoolLeavesNoReader) {
    pid_t reader = 0;
    {
        DwgReaderPool pool(1);
        DwgConverter converter(5000, &pool);
        QByteArray dxf;
        QString error;
        ASSERT_TRUE(converter.toText(drawing("a.dwg", "a"), dxf, error)) << error.toStdString();
        reader = pool.pids().value(0);
    }
    ASSERT_GT(reader, 0);
    EXPECT_NE(kill(reader, 0), 0) << "reaped, not left a zombie or running";
}
