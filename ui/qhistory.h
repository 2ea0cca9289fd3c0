#pragma once

#include "qdatabase.h"
#include "qtable.h"

#include <memory>
#include <string>

// The recently opened drawings, kept in history.db of the app data folder.
// One store per process, created on first use. The store never deletes or
// rewrites a history.db it cannot use; it only fails.
class QHistory {
public:
    // Creates the store when the owner is empty. Throws UException when the
    // database cannot be used; the owner then stays empty, so the next call
    // tries again.
    static std::unique_ptr<QHistory> &instance();
    // Empties the owner: for tests that need a fresh store, and for retrying
    // once history.db has been mended or replaced.
    static void reset();

    QHistory();

    // These four answer false when the database failed.
    bool insertFile(const std::wstring &path);
    bool containsFile(const std::wstring &path);
    bool updateFile(const std::wstring &path);
    bool removeFile(const std::wstring &path);
    // The ten most recently opened, newest first. May throw UException.
    QTable queryFiles();
    // May throw UException.
    void clearFiles();

private:
    bool tryExec(const std::wstring &sql, const std::vector<Json::Value> &params);

    std::unique_ptr<QDatabase> m_database;
};
