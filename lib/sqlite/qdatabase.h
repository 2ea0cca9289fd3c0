#pragma once

#include "qtable.h"

#include <json/value.h>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection running one statement per call. Parameter i of the
// list binds the (i + 1)-th "?"; int, real and string values are bound, any
// other type leaves the parameter NULL. A failed prepare or step throws
// UException with SQLite's error text.
class QDatabase {
public:
    explicit QDatabase(const std::wstring &path);
    ~QDatabase();
    QDatabase(const QDatabase &) = delete;
    QDatabase &operator=(const QDatabase &) = delete;

    // Opens or creates the file; false when SQLite refused it.
    bool open(const std::wstring &path);
    bool isOpen() const { return m_open; }

    // Changed-row count of the statement, which must run to its end in one step.
    int exec(const std::wstring &sql, const std::vector<Json::Value> &params);
    QTable query(const std::wstring &sql, const std::vector<Json::Value> &params);
    // Column 0 of the first row; 0 when there is no row or the step failed.
    int queryInt(const std::wstring &sql, const std::vector<Json::Value> &params);
    std::string lastError() const;
    // SQLite's (primary) result code of the last failure on this connection.
    int lastErrorCode() const;
    // How long a statement waits for another connection's lock before it fails.
    void setBusyTimeout(int milliseconds);

    // Held by every statement call; re-entrant for the owning thread.
    std::recursive_mutex &mutex() { return m_mutex; }

private:
    template <typename Step>
    auto run(const std::wstring &sql, const std::vector<Json::Value> &params, Step step);

    void bind(sqlite3_stmt *stmt, const std::vector<Json::Value> &params);
    void bindInt(sqlite3_stmt *stmt, int index, int value);
    void bindDouble(sqlite3_stmt *stmt, int index, double value);
    void bindText(sqlite3_stmt *stmt, int index, const std::string &value);
    bool readRow(sqlite3_stmt *stmt, QRow &row);
    void readColumn(sqlite3_stmt *stmt, int column, QRow &row);
    std::wstring columnName(sqlite3_stmt *stmt, int column);
    std::string columnText(sqlite3_stmt *stmt, int column);
    void close();

    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
    bool m_open = false;
};
