/*
 * Wraps one SQLite connection. run holds the connection's recursive mutex, prepares the wide SQL
 * as UTF-16, binds JSON parameters by position and hands the statement to a step function supplied
 * by exec, query or queryInt. A smart pointer finalizes the statement on every exit, thrown or
 * returned. Failed checks throw UException with SQLite's message, and result columns become named
 * JSON values in a QRow.
 */
#include "qdatabase.h"

#include "uexception.h"

#include <QString>
#include <memory>
#include <sqlite3.h>

// The message is read here, so still under the lock and before the statement
// is finalized, while SQLite's error text belongs to this failure. The text
// may quote names from a damaged file that are not valid UTF-8. The short
// source name, like every other report, not the build's path.
#define DB_CHECK(expr)                                                                                       \
    if (!(expr))                                                                                             \
    throw UException(#expr, QString::fromStdString(lastError()), "qdatabase", __LINE__)

namespace {
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;
} // namespace

QDatabase::QDatabase(const std::wstring &path) {
    open(path);
}

QDatabase::~QDatabase() {
    close();
}

bool QDatabase::open(const std::wstring &path) {
    // Any earlier connection is closed first, so reopening the same object does not keep the old
    // handle.
    close();
    // SQLite's *16 calls want UTF-16; wide strings here are UTF-32.
    const QString text = QString::fromStdWString(path);
    m_open = sqlite3_open16(text.utf16(), &m_db) == SQLITE_OK;
    return m_open;
}

// A failed open still hands out a handle that has to be given back.
void QDatabase::close() {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_open = false;
}

template <typename Step>
auto QDatabase::run(const std::wstring &sql, const std::vector<Json::Value> &params, Step step) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QString text = QString::fromStdWString(sql);
    sqlite3_stmt *pStmt = nullptr;
    // The length is in bytes: QString size counts UTF-16 units of two bytes, so a character
    // outside the BMP adds four. Only the first statement is compiled. Blank or comment-only text
    // prepares without error but gives no statement, which the check below rejects.
    const int iRet = sqlite3_prepare16_v2(m_db, text.utf16(), text.size() * 2, &pStmt, nullptr);
    DB_CHECK(SQLITE_OK == iRet && nullptr != pStmt);
    // Declared after the lock, so the statement is finalized before the unlock.
    const Statement statement(pStmt, &sqlite3_finalize);
    bind(pStmt, params);
    return step(pStmt);
}

int QDatabase::exec(const std::wstring &sql, const std::vector<Json::Value> &params) {
    return run(sql, params, [this](sqlite3_stmt *stmt) {
        const int iRet = sqlite3_step(stmt);
        // A statement that yields a row, such as a select, stops at SQLITE_ROW and fails this
        // check.
        DB_CHECK(SQLITE_DONE == iRet);
        return sqlite3_changes(m_db);
    });
}

QTable QDatabase::query(const std::wstring &sql, const std::vector<Json::Value> &params) {
    return run(sql, params, [this](sqlite3_stmt *stmt) {
        QTable table;
        for (;;) {
            QRow row;
            if (!readRow(stmt, row))
                return table;
            table.append(row);
        }
    });
}

int QDatabase::queryInt(const std::wstring &sql, const std::vector<Json::Value> &params) {
    return run(sql, params, [](sqlite3_stmt *stmt) {
        // Any result other than a row, an error included, gives 0 and no exception.
        return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    });
}

std::string QDatabase::lastError() const {
    const char *text = sqlite3_errmsg(m_db);
    return text ? std::string(text) : std::string();
}

int QDatabase::lastErrorCode() const {
    // The mask drops the extended code bits: SQLITE_IOERR_READ, 266, becomes 10, SQLITE_IOERR.
    return sqlite3_errcode(m_db) & 0xFF;
}

void QDatabase::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_db, milliseconds);
}

void QDatabase::bind(sqlite3_stmt *stmt, const std::vector<Json::Value> &params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Json::Value &value = params[i];
        // SQLite numbers parameters from 1.
        const int index = static_cast<int>(i) + 1;
        switch (value.type()) {
        case Json::intValue:
            bindInt(stmt, index, value.asInt());
            break;
        case Json::realValue:
            bindDouble(stmt, index, value.asDouble());
            break;
        case Json::stringValue:
            bindText(stmt, index, value.asString());
            break;
        // Other types, unsigned and bool among them, are not bound and so stay NULL. The binds'
        // return codes are not read, so parameters past the statement's count are passed over.
        default:
            break;
        }
    }
}

void QDatabase::bindInt(sqlite3_stmt *stmt, int index, int value) {
    sqlite3_bind_int(stmt, index, value);
}

void QDatabase::bindDouble(sqlite3_stmt *stmt, int index, double value) {
    sqlite3_bind_double(stmt, index, value);
}

void QDatabase::bindText(sqlite3_stmt *stmt, int index, const std::string &value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since value refers to the temporary from
    // asString, which is gone when bind returns.
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

bool QDatabase::readRow(sqlite3_stmt *stmt, QRow &row) {
    const int iRet = sqlite3_step(stmt);
    if (iRet == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(stmt); ++column)
            readColumn(stmt, column, row);
        return true;
    }
    DB_CHECK(iRet == SQLITE_DONE);
    return false;
}

void QDatabase::readColumn(sqlite3_stmt *stmt, int column, QRow &row) {
    // set overwrites, so a later column of the same name replaces an earlier one.
    const std::wstring name = columnName(stmt, column);
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        // sqlite3_column_int keeps the low 32 bits, so 4294967297 reads as 1.
        row.set(name, Json::Value(sqlite3_column_int(stmt, column)));
        break;
    case SQLITE_FLOAT:
        row.set(name, Json::Value(sqlite3_column_double(stmt, column)));
        break;
    case SQLITE_TEXT:
        row.set(name, Json::Value(columnText(stmt, column)));
        break;
    case SQLITE_NULL:
        row.set(name, Json::Value());
        break;
    default: // BLOBs have no value type here and are left out.
        break;
    }
}

std::wstring QDatabase::columnName(sqlite3_stmt *stmt, int column) {
    const auto *name = static_cast<const char16_t *>(sqlite3_column_name16(stmt, column));
    return name ? QString::fromUtf16(name).toStdWString() : std::wstring();
}

std::string QDatabase::columnText(sqlite3_stmt *stmt, int column) {
    const int bytes = sqlite3_column_bytes(stmt, column);
    const unsigned char *text = sqlite3_column_text(stmt, column);
    // A zero byte count yields an empty string, so the value keeps its string type rather than
    // becoming null.
    return text && bytes > 0 ? std::string(reinterpret_cast<const char *>(text)) : std::string();
}
