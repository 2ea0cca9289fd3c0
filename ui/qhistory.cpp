/*
 * Keeps recently opened drawings in a SQLite table through QDatabase. One process-wide store lives
 * in owner(). The constructor opens history.db and runs quick_check on it. A damaged file and its
 * companion files are moved aside and a fresh file is opened, then the table is made if missing.
 * The four per-file calls run inside tryCall, which logs any failure and answers false. queryFiles
 * and clearFiles let exceptions through to the caller.
 */
#include "qhistory.h"

#include "cglobal.h"
#include "logger.h"
#include "qmsgbox.h"
#include "stringutils.h"
#include "uexception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// A function-local static, so instance() and reset() share the same owner.
std::unique_ptr<QHistory> &owner() {
    static std::unique_ptr<QHistory> history;
    return history;
}

// Whole seconds, as an unsigned 32-bit count.
double now() {
    // ctime holds whole seconds, so two writes within one second get equal values and their order
    // by time is then a tie.
    return static_cast<quint32>(QDateTime::currentDateTime().toSecsSinceEpoch());
}

std::string fileName(const std::wstring &path) {
    return QFileInfo(QString::fromStdWString(path)).fileName().toUtf8().toStdString();
}

// The files SQLite keeps beside a database; a stale journal left beside a
// fresh database would be played into it.
const char *const companions[] = {"", "-journal", "-wal", "-shm"};
} // namespace

std::unique_ptr<QHistory> &QHistory::instance() {
    std::unique_ptr<QHistory> &history = owner();
    // If the constructor throws, make_unique throws before the assignment, so the owner stays
    // empty.
    if (!history)
        history = std::make_unique<QHistory>();
    return history;
}

void QHistory::reset() {
    owner().reset();
}

QHistory::QHistory() : m_path(CGlobal::getAppDataPath() + QLatin1String("history.db")) {
    m_database = openDatabase();
    if (!passesCheck(*m_database)) {
        // The first database object is destroyed before its files are renamed, and a second one is
        // then opened on the freed path.
        m_database.reset();
        moveAside();
        m_database = openDatabase();
    }
    // IF NOT EXISTS leaves an existing table and its rows as they are.
    m_database->exec(L"CREATE TABLE IF NOT EXISTS history(Id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                     L"filePath VARCHAR(255), fileName VARCHAR(255), ctime DOUBLE NOT NULL)",
                     {});
}

std::unique_ptr<QDatabase> QHistory::openDatabase() {
    auto database = std::make_unique<QDatabase>(m_path.toStdWString());
    database->setBusyTimeout(busyTimeoutMs);
    return database;
}

// False only for a file that is damaged; a file that cannot be read now
// (locked, unreachable) throws, and is left as it is.
bool QHistory::passesCheck(QDatabase &database) {
    try {
        const QTable rows = database.query(L"pragma quick_check", {});
        // quick_check yields a single "ok" row when it finds nothing wrong and one row per problem
        // otherwise.
        return rows.size() == 1 && rows.at(0)[L"quick_check"].asString() == "ok";
    } catch (const UException &) {
        const int code = database.lastErrorCode();
        // Only these two codes mean the file itself is damaged. Any other error is rethrown, so
        // the constructor fails and the file is left untouched.
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return false;
        throw;
    }
}

void QHistory::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = m_path + QLatin1String(".damaged-") + stamp;
    // If ".damaged-<stamp>" is taken, "-2" is tried, then "-3", and so on, until a free name is
    // found.
    for (int n = 2; QFile::exists(target); ++n)
        target = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    // Each companion keeps its suffix on the new name, so a journal travels with its own database
    // and is never played into the fresh one. If a rename fails, the files already moved stay
    // moved.
    for (const char *suffix : companions) {
        const QString from = m_path + QLatin1String(suffix);
        if (QFile::exists(from) && !QFile::rename(from, target + QLatin1String(suffix)))
            throw UException("QFile::rename(from, target)",
                             QStringLiteral("%1 is damaged and cannot be moved aside").arg(from), "qhistory",
                             __LINE__);
    }
    m_setAside = target;
    const QString text = QCoreApplication::translate(
                             "QHistory", "The list of recently opened files was damaged. It was kept as %1 "
                                         "and a new, empty list was started.")
                             .arg(target);
    logger::log(1, "qhistory", __LINE__, text.toStdWString());
    QMsgBox::showWarning(text, 1);
}

bool QHistory::insertFile(const std::wstring &path) {
    return tryCall("insert", [&] {
        // The full path and its bare file name are both stored as UTF-8. wideToUtf8 can throw on a
        // path that is not valid text, and tryCall catches that.
        m_database->exec(L"insert into history(filePath,fileName,ctime) values(?,?,?)",
                         {wideToUtf8(path), fileName(path), now()});
        return true;
    });
}

bool QHistory::containsFile(const std::wstring &path) {
    return tryCall("look-up", [&] {
        // A count of one or more is taken as present; duplicate rows for one path still answer
        // true.
        return m_database->queryInt(L"select * from history where filePath=?", {wideToUtf8(path)}) >= 1;
    });
}

bool QHistory::updateFile(const std::wstring &path) {
    return tryCall("update", [&] {
        // A new ctime moves the entry to the front of queryFiles.
        m_database->exec(L"update history set ctime=? where filePath=?", {now(), wideToUtf8(path)});
        return true;
    });
}

bool QHistory::removeFile(const std::wstring &path) {
    return tryCall("removal", [&] {
        m_database->exec(L"delete from history where filePath=?", {wideToUtf8(path)});
        return true;
    });
}

QTable QHistory::queryFiles() {
    // "where 1" matches every row, and "limit 0,10" takes at most ten rows from the start, newest
    // first.
    return m_database->query(L"select * from history where 1 order by ctime desc limit 0,10", {});
}

void QHistory::clearFiles() {
    // Removes every row. AUTOINCREMENT still keeps later ids above any id used before.
    m_database->exec(L"delete from history where 1", {});
}

// A path that is not valid text (std::range_error) or memory running out
// (std::bad_alloc) fails the call like a database error does.
template <typename Call> bool QHistory::tryCall(const char *what, Call call) {
    try {
        // The call's own result is passed through; either catch falls through to false.
        return call();
    } catch (const UException &error) {
        logFailure(what, error.reportText());
    } catch (const std::exception &error) {
        logFailure(what, QString::fromLocal8Bit(error.what()).toStdWString());
    }
    return false;
}

void QHistory::logFailure(const char *what, const std::wstring &reason) const {
    // Gives, for example, "history insert failed in <path>: " followed by the reason.
    const QString text = QStringLiteral("history %1 failed in %2: ").arg(QLatin1String(what), m_path);
    logger::log(1, "qhistory", __LINE__, text.toStdWString() + reason);
}
