/*
 * Tests QHistory, the recent-file store kept in an SQLite history.db. Each test points
 * XDG_DATA_HOME at its own temporary folder and resets the singleton, so every test starts with no
 * file. A second QDatabase connection on the same file inserts rows with chosen times and reads
 * the table directly. ErrorLog swaps logger::m_callback to catch error-level records, and raw byte
 * writes damage the file on purpose. The later tests cover unreachable, damaged, locked, read-only
 * and badly shaped files and paths that cannot be encoded, checking which calls return false,
 * which throw UException and what is logged.
 */
#include "cglobal.h"
#include "logger.h"
#include "qhistory.h"
#include "uexception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {
// Reads the whole file; a file that cannot be opened (missing, or a folder) reads as an empty
// array, which the guarded-bytes checks reject with an assertion.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file; a short write counts as failure as well as a failed open.
bool write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The fixed seed makes the content the same on every run, so the damage cases can be repeated;
// each byte is drawn from 0..255.
QByteArray randomBytes(int size) {
    QRandomGenerator random(42);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// The error records logged while it lives.
struct ErrorLog {
    // Keeps the previous callback and installs one that records only the text of level-1 records.
    // The lambda captures this, so the object must outlive any logging done while it is installed.
    ErrorLog() : saved(logger::m_callback) {
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) {
            if (record->level == 1)
                messages << QString::fromStdWString(record->message);
        };
    }
    ~ErrorLog() { logger::m_callback = saved; }
    // Level-1 messages, in the order they were logged.
    QStringList messages;
    // Put back by the destructor, so logging after this object is gone reaches the earlier sink
    // again.
    logger::Callback saved;
};

// Whole seconds as a double, the same granularity the tests expect of ctime.
double now() {
    return static_cast<double>(QDateTime::currentSecsSinceEpoch());
}

// Each test gets its own data folder and a store that starts afresh.
class QHistoryTest : public testing::Test {
protected:
    // The old XDG_DATA_HOME is saved before it is overridden, and reset() drops any store left
    // open by an earlier test, so the next instance() opens history.db under this test's folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        QHistory::reset();
    }

    // The store and the side connection are both closed before the temporary folder is destroyed
    // with the fixture.
    void TearDown() override {
        QHistory::reset();
        side.reset();
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    static QString dbPath() { return CGlobal::getAppDataPath() + "history.db"; }
    // The first call in a test opens or creates the file, and it can throw UException when the
    // file cannot be used.
    static QHistory &store() { return *QHistory::instance(); }

    // A second connection, for rows with chosen times and a look behind the store.
    QDatabase &db() {
        // Opened lazily, so a test that never calls db() holds no second connection; tests drop it
        // with side.reset() before deleting or rewriting the file.
        if (!side)
            side = std::make_unique<QDatabase>(dbPath().toStdWString());
        return *side;
    }

    // Sets ctime directly instead of taking insertFile's current time, so ordering tests can
    // choose times; fileName is a fixed placeholder and Id is left to the table.
    void addRow(const std::string &path, double ctime) {
        db().exec(L"insert into history(filePath,fileName,ctime) values(?,?,?)", {path, "f", ctime});
    }

    // Matches filePath exactly; used to show that an update leaves one row instead of adding a
    // second.
    int rows(const std::string &path) {
        return db().queryInt(L"select count(*) from history where filePath=?", {path});
    }

    // Keeps the order queryFiles returns, which the tests expect to be newest first.
    std::vector<std::string> listedPaths() {
        std::vector<std::string> paths;
        const QTable table = store().queryFiles();
        for (std::size_t i = 0; i < table.size(); ++i)
            paths.push_back(table.at(i)[L"filePath"].asString());
        return paths;
    }

    QTemporaryDir dir;
    QByteArray savedDataHome;
    // Null until db() is first called.
    std::unique_ptr<QDatabase> side;
};

// A missing file is created with the history table and UTF-16le encoding, and store() refers to
// the same object that instance() holds.
TEST_F(QHistoryTest, CreatesMissingFileWithTable) {
    ASSERT_FALSE(QFile::exists(dbPath()));
    ASSERT_TRUE(QHistory::instance());
    EXPECT_TRUE(QFile::exists(dbPath()));
    EXPECT_EQ(db().queryInt(L"select count(*) from sqlite_master where name='history'", {}), 1);
    EXPECT_EQ(db().query(L"pragma encoding", {}).at(0)[L"encoding"], "UTF-16le");
    EXPECT_EQ(&store(), QHistory::instance().get());
}

// After reset() closes the singleton, the next store() reopens the same file and must still find
// the earlier row.
TEST_F(QHistoryTest, ExistingFileKeepsItsRows) {
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    QHistory::reset();
    EXPECT_TRUE(store().containsFile(L"/d/a.dwg"));
    EXPECT_EQ(store().queryFiles().size(), 1u);
}

// U+00E9 comes back as the UTF-8 bytes C3 A9, and fileName is the last path component. ctime lies
// between two now() readings and equals its own integer part, so it holds whole seconds in a
// real-typed value.
TEST_F(QHistoryTest, InsertedRowHoldsPathNameAndTime) {
    const double before = now();
    ASSERT_TRUE(store().insertFile(L"/d/sub/Plan \u00E9.dwg"));
    const QRow row = store().queryFiles().at(0);
    EXPECT_EQ(row[L"Id"].type(), Json::intValue);
    EXPECT_EQ(row[L"filePath"], "/d/sub/Plan \xC3\xA9.dwg");
    EXPECT_EQ(row[L"fileName"], "Plan \xC3\xA9.dwg");
    EXPECT_EQ(row[L"ctime"].type(), Json::realValue);
    EXPECT_GE(row[L"ctime"].asDouble(), before);
    EXPECT_LE(row[L"ctime"].asDouble(), now());
    EXPECT_EQ(row[L"ctime"].asDouble(), static_cast<double>(row[L"ctime"].asUInt()));
}

// Lookup is by exact path; the empty path matches nothing.
TEST_F(QHistoryTest, ContainsOnlyStoredPaths) {
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    EXPECT_TRUE(store().containsFile(L"/d/a.dwg"));
    EXPECT_FALSE(store().containsFile(L"/d/b.dwg"));
    EXPECT_FALSE(store().containsFile(L""));
}

// store() runs first so that the table exists before addRow writes through the side connection.
// old.dwg is restamped from 1000 to the current time, above new.dwg's 2000, so it lists first and
// still has only one row.
TEST_F(QHistoryTest, UpdateMovesPathToTopWithOneRow) {
    store();
    addRow("/d/old.dwg", 1000);
    addRow("/d/new.dwg", 2000);
    ASSERT_TRUE(store().containsFile(L"/d/old.dwg"));
    ASSERT_TRUE(store().updateFile(L"/d/old.dwg"));
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"/d/old.dwg", "/d/new.dwg"}));
    EXPECT_GE(store().queryFiles().at(0)[L"ctime"].asDouble(), now() - 1);
    EXPECT_EQ(rows("/d/old.dwg"), 1);
}

// Updating an absent path reports success but inserts no row.
TEST_F(QHistoryTest, UpdateOfMissingPathAddsNothing) {
    EXPECT_TRUE(store().updateFile(L"/d/none.dwg"));
    EXPECT_EQ(store().queryFiles().size(), 0u);
}

// Twelve rows get ctimes 1..12 in shuffled order; only ten come back, by descending ctime, so row
// i has ctime 12 - i, from 12 down to 3.
TEST_F(QHistoryTest, ListsTenNewestOfTwelve) {
    store();
    for (int ctime : {5, 12, 1, 9, 3, 11, 7, 2, 10, 4, 8, 6})
        addRow("/d/" + std::to_string(ctime) + ".dwg", ctime);
    const QTable table = store().queryFiles();
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table.at(i)[L"ctime"].asDouble(), 12.0 - i);
}

// After clearFiles, a reinserted path gets an Id above the largest used before the clear, so Ids
// keep counting up instead of starting again.
TEST_F(QHistoryTest, ClearEmptiesAndIdsAreNotReused) {
    for (const wchar_t *path : {L"/d/a.dwg", L"/d/b.dwg", L"/d/c.dwg"})
        ASSERT_TRUE(store().insertFile(path));
    const int lastId = db().queryInt(L"select max(Id) from history", {});
    store().clearFiles();
    EXPECT_EQ(store().queryFiles().size(), 0u);
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    EXPECT_GT(store().queryFiles().at(0)[L"Id"].asInt(), lastId);
}

// Paths are compared as plain strings: case, separator style, doubled slashes and dot-dot segments
// are not normalised. Each pair starts from a cleared store, so the count is per pair.
TEST_F(QHistoryTest, TwoSpellingsGiveTwoRows) {
    const std::vector<std::pair<std::wstring, std::wstring>> spellings = {
        {L"/d/Plan.dwg", L"/d/plan.dwg"},
        {L"C:\\d\\plan.dwg", L"C:/d/plan.dwg"},
        {L"/d/x/plan.dwg", L"/d/x//plan.dwg"},
        {L"/d/x/plan.dwg", L"/d/x/../x/plan.dwg"},
    };
    for (const auto &[first, second] : spellings) {
        store().clearFiles();
        ASSERT_TRUE(store().insertFile(first));
        EXPECT_FALSE(store().containsFile(second));
        ASSERT_TRUE(store().insertFile(second));
        EXPECT_EQ(store().queryFiles().size(), 2u);
    }
}

// Removing an absent path still returns true and deletes nothing.
TEST_F(QHistoryTest, RemoveTakesOnlyThatPath) {
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    ASSERT_TRUE(store().insertFile(L"/d/b.dwg"));
    EXPECT_TRUE(store().removeFile(L"/d/none.dwg"));
    EXPECT_EQ(store().queryFiles().size(), 2u);
    EXPECT_TRUE(store().removeFile(L"/d/a.dwg"));
    EXPECT_EQ(listedPaths(), std::vector<std::string>{"/d/b.dwg"});
}

// Dropping the table through the side connection makes every later statement fail. The four
// boolean calls answer false, while queryFiles and clearFiles throw UException carrying SQLite's
// error text.
TEST_F(QHistoryTest, FailuresAfterStartAnswerFalseOrThrow) {
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    db().exec(L"drop table history", {});
    EXPECT_FALSE(store().insertFile(L"/d/b.dwg"));
    EXPECT_FALSE(store().containsFile(L"/d/a.dwg"));
    EXPECT_FALSE(store().updateFile(L"/d/a.dwg"));
    EXPECT_FALSE(store().removeFile(L"/d/a.dwg"));
    for (const std::function<void()> &call :
         std::vector<std::function<void()>>{[] { store().queryFiles(); }, [] { store().clearFiles(); }}) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const UException &e) {
            EXPECT_EQ(e.message(), L"no such table: history");
        }
    }
}

// A history.db the store cannot reach makes instance() throw, every time, and
// is left exactly as it was; once the obstacle is gone the next call works.
TEST_F(QHistoryTest, UnusableFileIsLeftAloneAndRetried) {
    // mend undoes spoil, so each case can then show that instance() recovers.
    struct Case {
        const char *name;
        std::function<QString()> spoil; // answers the file whose bytes must survive
        std::function<void()> mend;
    };
    // Read before any case redirects XDG_DATA_HOME.
    const QString dataDir = CGlobal::getAppDataPath();
    const QString blocker = dir.filePath("blocker");
    const std::vector<Case> cases = {
        {"folder named history.db",
         [&] {
             // A folder at the database path; a file inside it gives contents() non-empty bytes to
             // guard.
             QDir(dataDir).mkdir("history.db");
             write(dbPath() + "/keep", "keep");
             return dbPath() + "/keep";
         },
         [&] { QDir(dbPath()).removeRecursively(); }},
        {"parent is a regular file",
         [&] {
             write(blocker, "blocker");
             // The data home now names a regular file, so no folder can be made beneath it.
             qputenv("XDG_DATA_HOME", blocker.toUtf8());
             return blocker;
         },
         [&] {
             QFile::remove(blocker);
             qputenv("XDG_DATA_HOME", dir.path().toUtf8());
         }},
        {"locked by another connection",
         [&] {
             // The file is created with a row and the store is closed; then the side connection
             // holds an exclusive lock that the next open cannot get past.
             store().insertFile(L"/d/kept.dwg");
             QHistory::reset();
             db().exec(L"begin exclusive", {});
             return dbPath();
         },
         [&] { db().exec(L"commit", {}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString guarded = c.spoil();
        const QByteArray before = contents(guarded);
        ASSERT_FALSE(before.isEmpty());
        // Two attempts show that the failure is not remembered: each call tries again and throws
        // again with the failing prepare check as its expression.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                QHistory::instance();
                ADD_FAILURE() << "no exception";
            } catch (const UException &e) {
                EXPECT_EQ(e.expression(), L"SQLITE_OK == iRet && nullptr != pStmt");
                EXPECT_FALSE(e.message().empty());
            }
        }
        // Neither failed attempt may change the guarded bytes.
        EXPECT_EQ(contents(guarded), before);
        // Once the obstacle is gone, open and write must succeed; then both connections and the
        // file are removed so the next case starts from nothing.
        c.mend();
        ASSERT_NO_THROW(QHistory::instance());
        EXPECT_TRUE(store().insertFile(L"/d/new.dwg"));
        QHistory::reset();
        side.reset();
        QFile::remove(dbPath());
    }
}

// A file that fails its check is never written to: it is kept under a new
// name, the user is told once, and a fresh store begins.
TEST_F(QHistoryTest, DamagedFileIsMovedAsideAndAFreshStoreBegins) {
    const struct {
        const char *name;
        std::function<void()> spoil;
    } cases[] = {
        {"random bytes", [&] { write(dbPath(), randomBytes(8192)); }},
        {"short text", [&] { write(dbPath(), "not a database\n"); }},
        {"damaged table page",
         [&] {
             // store() creates the file. 200 rows in one transaction make the table span several
             // pages, and the size check ensures there are more than three 4096-byte pages before
             // the second is overwritten.
             store();
             db().exec(L"begin", {});
             for (int i = 0; i < 200; ++i)
                 addRow("/d/" + std::to_string(i) + ".dwg", i);
             db().exec(L"commit", {});
             QHistory::reset();
             // Both connections are closed before the bytes are read and rewritten.
             side.reset();
             QByteArray bytes = contents(dbPath());
             ASSERT_GT(bytes.size(), 3 * 4096);
             // Page 2 is the history table's root.
             bytes.replace(4096, 4096, randomBytes(4096));
             write(dbPath(), bytes);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Captured after the damage and before instance(), with the log installed first, so the
        // message about the damage is caught.
        const QByteArray before = contents(dbPath());
        ErrorLog log;
        ASSERT_NO_THROW(QHistory::instance());
        // Where the damaged file was moved; it must hold exactly the damaged bytes.
        const QString aside = store().setAside();
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(contents(aside), before);
        ASSERT_EQ(log.messages.size(), 1) << log.messages.join(" | ").toStdString();
        EXPECT_TRUE(log.messages.at(0).contains("was damaged")) << log.messages.at(0).toStdString();
        EXPECT_TRUE(log.messages.at(0).contains(aside));
        EXPECT_EQ(store().queryFiles().size(), 0u);
        EXPECT_TRUE(store().insertFile(L"/d/new.dwg"));
        EXPECT_EQ(listedPaths(), std::vector<std::string>{"/d/new.dwg"});
        // Reads and writes on the fresh store add no further error records.
        EXPECT_EQ(log.messages.size(), 1) << "told once";
        QHistory::reset();
        side.reset();
        QFile::remove(dbPath());
        QFile::remove(aside);
    }
}

// Every failed write leaves an error record that names the database.
TEST_F(QHistoryTest, FailedWritesAreLoggedWithTheDatabasePath) {
    const struct {
        const char *name;
        const wchar_t *setup; // run on a fresh file before the store opens it
    } cases[] = {
        {"a view", L"create view history as select 1 as Id, 'p' as filePath, 'f' as fileName, 0 as ctime"},
        {"wrong schema", L"create table history(x)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // db() creates the file and the object called history before the store opens it, so the
        // store finds a view, or a table with only column x, that it cannot write to.
        db().exec(c.setup, {});
        ErrorLog log;
        EXPECT_FALSE(store().insertFile(L"/d/a.dwg"));
        EXPECT_FALSE(store().updateFile(L"/d/a.dwg"));
        EXPECT_FALSE(store().removeFile(L"/d/a.dwg"));
        // One error record for each failed call, each naming the file.
        ASSERT_EQ(log.messages.size(), 3);
        for (const QString &message : log.messages)
            EXPECT_TRUE(message.contains(dbPath())) << message.toStdString();
        QHistory::reset();
        side.reset();
        QFile::remove(dbPath());
    }
}

TEST_F(QHistoryTest, AWriteToAReadOnlyFileIsLogged) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write to a read-only file";
    // The file is made with a row and closed, then set to owner-read only, so the reopened store
    // can read but not write; the record carries SQLite's readonly wording.
    ASSERT_TRUE(store().insertFile(L"/d/a.dwg"));
    QHistory::reset();
    QFile::setPermissions(dbPath(), QFile::ReadOwner);
    ErrorLog log;
    EXPECT_FALSE(store().insertFile(L"/d/b.dwg"));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_TRUE(log.messages.at(0).contains(dbPath()));
    EXPECT_TRUE(log.messages.at(0).contains("readonly"));
}

// Another process holding the file for a moment is waited for.
TEST_F(QHistoryTest, ALockHeldForAMomentIsWaitedOut) {
    // store() creates the file first, so the other connection locks an existing database. The
    // holder commits after 400 ms; the insert must wait through that and succeed with nothing
    // logged.
    store();
    QDatabase other(dbPath().toStdWString());
    other.exec(L"begin exclusive", {});
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.exec(L"commit", {});
    });
    ErrorLog log;
    EXPECT_TRUE(store().insertFile(L"/d/a.dwg"));
    // Joined before other goes out of scope, since the thread uses it by reference.
    holder.join();
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(" | ").toStdString();
    EXPECT_EQ(rows("/d/a.dwg"), 1);
}

// Paths that cannot be written as UTF-8 fail like a database error, without
// an exception leaving the store.
TEST_F(QHistoryTest, APathThatIsNotTextFailsQuietlyAndIsLogged) {
    // Where wchar_t is 32 bits, both values lie outside the Unicode range, so neither path can be
    // encoded as UTF-8.
    const std::wstring bad[] = {std::wstring(L"/d/") + wchar_t(0x110000) + L".dwg",
                                std::wstring(L"/d/") + wchar_t(-1) + L".dwg"};
    for (const std::wstring &path : bad) {
        ErrorLog log;
        EXPECT_FALSE(store().insertFile(path));
        EXPECT_FALSE(store().containsFile(path));
        EXPECT_FALSE(store().updateFile(path));
        EXPECT_FALSE(store().removeFile(path));
        // Each of the four calls logs one error, and none throws out of the store.
        EXPECT_EQ(log.messages.size(), 4);
    }
    // None of the attempts left a row.
    EXPECT_EQ(store().queryFiles().size(), 0u);
}
} // namespace
