/*
 * Exercises QDatabase on a fresh file in a temporary folder holding table t(x, s): opening,
 * prepare and step failures, bound parameter types, column value types, row order and locking. The
 * failure cases check the thrown expression text, the SQLite message and the short file name, and
 * use mutexFree to confirm that the connection's mutex is released after a throw.
 */
#include "qdatabase.h"
#include "uexception.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {
using Params = std::vector<Json::Value>;

// Must equal, character for character, the stringified condition of the DB_CHECK that follows the
// prepare.
const std::wstring prepareCheck = L"SQLITE_OK == iRet && nullptr != pStmt";

class QDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.isOpen());
        db.exec(L"create table t(x INTEGER NOT NULL, s TEXT)", {});
    }

    std::wstring path(const QString &name) const { return dir.filePath(name).toStdWString(); }

    // Runs the call, which must throw; answers the exception.
    UException failure(const std::function<void()> &call) {
        try {
            call();
        } catch (const UException &e) {
            return e;
        }
        // Returns a placeholder so the caller's checks still have a value after the failure is
        // recorded.
        ADD_FAILURE() << "no exception";
        return UException("", "", 0);
    }

    // True when a thread other than this one can take the connection's mutex.
    bool mutexFree() {
        bool taken = false;
        // Tried from another thread because a recursive mutex lets its owning thread lock it
        // again, so a try from this thread would always succeed.
        std::thread other([&] {
            taken = db.mutex().try_lock();
            if (taken)
                db.mutex().unlock();
        });
        other.join();
        return taken;
    }

    int count() { return db.queryInt(L"select count(*) from t", {}); }

    QTemporaryDir dir;
    // Declared after dir, so the temporary folder exists before the database file is opened in it.
    QDatabase db{path("t.db")};
};

TEST_F(QDatabaseTest, NewFileIsUtf16) {
    EXPECT_EQ(db.query(L"pragma encoding", {}).at(0)[L"encoding"].asString(), "UTF-16le");
}

TEST_F(QDatabaseTest, OpenFailsWhereNoFileCanBe) {
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // One path lies below a plain file and the other is a folder, so SQLite can open neither; exec
    // then fails at prepare on the unopened connection.
    for (const QString &name : {QString("plain/t.db"), QString(".")}) {
        QDatabase broken(path(name));
        EXPECT_FALSE(broken.isOpen()) << name.toStdString();
        EXPECT_EQ(failure([&] { broken.exec(L"select 1", {}); }).expression(), prepareCheck);
        EXPECT_FALSE(broken.lastError().empty());
    }
}

TEST_F(QDatabaseTest, UnpreparableTextThrowsAndFreesTheMutex) {
    const std::vector<std::function<void(const std::wstring &)>> calls = {
        [&](const std::wstring &sql) { db.exec(sql, {}); },
        [&](const std::wstring &sql) { db.query(sql, {}); },
        [&](const std::wstring &sql) { db.queryInt(sql, {}); },
    };
    // Blank and comment-only text prepare without error but give no statement, so the check fails
    // while SQLite's message is still "not an error".
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"", L"not an error"},
        {L"   ", L"not an error"},
        {L"-- a comment only", L"not an error"},
        {L"select * from nowhere", L"no such table: nowhere"},
        {L"selec 1", L"near \"selec\": syntax error"},
    };
    for (const auto &call : calls) {
        for (const auto &[sql, message] : cases) {
            const UException e = failure([&] { call(sql); });
            EXPECT_EQ(e.expression(), prepareCheck);
            EXPECT_EQ(e.file(), L"qdatabase");
            EXPECT_EQ(e.message(), message);
            EXPECT_TRUE(mutexFree());
        }
    }
}

TEST_F(QDatabaseTest, DamagedSchemaThatIsNotUtf8StillThrowsUException) {
    // SQLite quotes the damaged object's name, here with a byte that is not UTF-8, in its message.
    const QString file = dir.filePath("damaged.db");
    {
        // The inner scope closes the connection before its file is edited on disk.
        QDatabase made(file.toStdWString());
        // UTF-8 storage keeps the table name as single bytes, so the edit can put a byte that is
        // not UTF-8 into it.
        made.exec(L"pragma encoding='UTF-8'", {});
        made.exec(L"create table zz_ZZ(x)", {});
    }
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    const QByteArray bytes =
        damaged.readAll().replace("CREATE TABLE", "CREATE TABLX").replace("zz_ZZ", "zz\xFEZZ");
    ASSERT_TRUE(damaged.seek(0));
    ASSERT_EQ(damaged.write(bytes), bytes.size());
    damaged.close();
    QDatabase broken(file.toStdWString());
    const UException e = failure([&] { broken.exec(L"select 1 from zz_ZZ", {}); });
    EXPECT_EQ(e.expression(), prepareCheck);
    // The bad byte arrives through QString::fromStdString as a replacement character, and the
    // message only has to start with this text.
    EXPECT_EQ(e.message().rfind(L"malformed database schema (zz\uFFFDZZ)", 0), 0u);
}

TEST_F(QDatabaseTest, StepFailuresThrowSqliteText) {
    db.exec(L"insert into t values(1, 'a')", {});
    // The smallest 64-bit integer, whose abs overflows in the query case below.
    db.exec(L"insert into t values(-9223372036854775808, 'b')", {});
    struct Case {
        std::function<void()> call;
        std::wstring expression;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        // Read before the finalize, which would reset it to "not an error".
        {[&] { db.exec(L"select * from t", {}); }, L"SQLITE_DONE == iRet", L"another row available"},
        {[&] { db.exec(L"insert into t(s) values('c')", {}); }, L"SQLITE_DONE == iRet",
         L"NOT NULL constraint failed: t.x"},
        {[&] { db.query(L"select abs(x) from t order by s", {}); }, L"iRet == SQLITE_DONE",
         L"integer overflow"},
    };
    for (const Case &c : cases) {
        const UException e = failure(c.call);
        EXPECT_EQ(e.expression(), c.expression);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.file(), L"qdatabase") << "the short name, not the build's path";
        EXPECT_TRUE(mutexFree());
    }
    // None of the failures changed the table, which still holds the two rows inserted above.
    EXPECT_EQ(count(), 2);
}

TEST_F(QDatabaseTest, ExecAnswersChangedRows) {
    EXPECT_EQ(db.exec(L"insert into t values(1, 'a')", {}), 1);
    EXPECT_EQ(db.exec(L"insert into t values(2, 'a')", {}), 1);
    EXPECT_EQ(db.exec(L"delete from t where s='none'", {}), 0);
    EXPECT_EQ(db.exec(L"update t set x=3 where s='a'", {}), 2);
}

TEST_F(QDatabaseTest, OnlyTheFirstStatementRuns) {
    EXPECT_EQ(db.exec(L"insert into t values(1, 'a'); insert into t values(2, 'b')", {}), 1);
    EXPECT_EQ(count(), 1);
}

TEST_F(QDatabaseTest, BindsIntRealAndTextOnly) {
    const std::vector<std::pair<Json::Value, Json::Value>> cases = {
        {Json::Value(7), Json::Value(7)},
        {Json::Value(-2.5), Json::Value(-2.5)},
        {Json::Value("d\xC3\xA9j\xC3\xA0"), Json::Value("d\xC3\xA9j\xC3\xA0")},
        {Json::Value(""), Json::Value("")},
        {Json::Value(7u), Json::Value()},
        {Json::Value(true), Json::Value()},
        {Json::Value(Json::arrayValue), Json::Value()},
        {Json::Value(Json::objectValue), Json::Value()},
        {Json::Value(), Json::Value()},
    };
    // Unsigned, bool, array, object and null parameters are not bound and read back as null.
    for (const auto &[param, expected] : cases) {
        const QRow row = db.query(L"select ? as v", {param}).at(0);
        ASSERT_TRUE(row.contains(L"v"));
        EXPECT_EQ(row[L"v"], expected) << param.toStyledString();
        EXPECT_EQ(row[L"v"].type(), expected.type());
    }
}

TEST_F(QDatabaseTest, NullBoundParameterMatchesNothing) {
    db.exec(L"insert into t values(7, 'a')", {});
    // 7u is left unbound, and a comparison with NULL is never true.
    EXPECT_EQ(db.queryInt(L"select count(*) from t where x=?", {Json::Value(7u)}), 0);
    EXPECT_EQ(db.queryInt(L"select count(*) from t where x=?", {Json::Value(7)}), 1);
}

TEST_F(QDatabaseTest, ParameterCountMismatchIsTolerated) {
    // A single value binds only the first parameter, so b reads back null; in the second query the
    // extra values are dropped.
    const QRow few = db.query(L"select ? as a, ? as b", {1}).at(0);
    EXPECT_EQ(few[L"a"], 1);
    EXPECT_TRUE(few.contains(L"b"));
    EXPECT_TRUE(few[L"b"].isNull());
    const QRow many = db.query(L"select ? as a", {1, 2, "three"}).at(0);
    EXPECT_EQ(many[L"a"], 1);
}

// The blob column b is left out of the row, and big, 2^32 + 1, keeps only its low 32 bits, 1.
TEST_F(QDatabaseTest, ColumnsMapToValues) {
    const QRow row =
        db.query(L"select 1 as i, 0.5 as r, 'txt' as s, '' as e, NULL as n, x'00ff' as b, 4294967297 as big",
                 {})
            .at(0);
    EXPECT_EQ(row[L"i"].type(), Json::intValue);
    EXPECT_EQ(row[L"i"], 1);
    EXPECT_EQ(row[L"r"].type(), Json::realValue);
    EXPECT_EQ(row[L"r"], 0.5);
    EXPECT_EQ(row[L"s"], "txt");
    EXPECT_EQ(row[L"e"].type(), Json::stringValue);
    EXPECT_TRUE(row.contains(L"n"));
    EXPECT_TRUE(row[L"n"].isNull());
    EXPECT_FALSE(row.contains(L"b"));
    EXPECT_EQ(row[L"big"], 1); // cut to 32 bits
}

TEST_F(QDatabaseTest, LaterColumnOfTheSameNameWins) {
    // Both columns are named a; the second is set last and overwrites the first.
    EXPECT_EQ(db.query(L"select 1 as a, 2 as a", {}).at(0)[L"a"], 2);
}

TEST_F(QDatabaseTest, TextBeyondTheBasicPlaneSurvives) {
    // U+1D11E takes two UTF-16 units, so the prepared length must count units, not characters.
    const QRow row = db.query(L"select '\U0001D11E\u00E9' as \"\u540D\U0001D11E\"", {}).at(0);
    EXPECT_EQ(row[L"\u540D\U0001D11E"], "\xF0\x9D\x84\x9E\xC3\xA9");
}

TEST_F(QDatabaseTest, QueryKeepsRowOrder) {
    // Rows go in as 3, 1, 2, so only the order by, not the insert order, gives 3, 2, 1.
    for (int x : {3, 1, 2})
        db.exec(L"insert into t values(?, 'a')", {x});
    const QTable table = db.query(L"select x from t order by x desc", {});
    ASSERT_EQ(table.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(table.at(i)[L"x"], int(3 - i));
    EXPECT_EQ(db.query(L"select * from t where 0", {}).size(), 0u);
}

TEST_F(QDatabaseTest, QueryIntAnswersZeroWithoutARow) {
    db.exec(L"insert into t values(-9223372036854775808, 'b')", {});
    EXPECT_EQ(db.queryInt(L"select x from t where 0", {}), 0);
    // abs of the smallest 64-bit integer fails at the step, which queryInt turns into 0 instead of
    // a throw.
    EXPECT_EQ(db.queryInt(L"select abs(x) from t", {}), 0);
    EXPECT_EQ(db.queryInt(L"select 42, 7", {}), 42);
    EXPECT_TRUE(mutexFree());
}

TEST_F(QDatabaseTest, SameThreadMayReenter) {
    // The test thread holds the lock, exec takes it again on the same thread, and another thread
    // is still shut out.
    std::lock_guard<std::recursive_mutex> held(db.mutex());
    EXPECT_EQ(db.exec(L"insert into t values(1, 'a')", {}), 1);
    EXPECT_FALSE(mutexFree());
}
} // namespace
