#pragma once

#include "qdatabase.h"
#include "qtable.h"

#include <QString>
#include <memory>
#include <string>

// The recently opened drawings, kept in history.db of the app data folder.
// One store per process, created on first use. A history.db that fails its
// check (not a database, or damaged pages) is never written to: it is moved
// aside under a new name, the user is told, and a fresh store begins. One
// that cannot be reached (a folder, a lock held too long) is left alone.
class QHistory {
public:
    // How long a statement waits for another process's lock.
    static const int busyTimeoutMs = 3000;

    // Creates the store when the owner is empty. Throws UException when the
    // database cannot be used; the owner then stays empty, so the next call
    // tries again.
    static std::unique_ptr<QHistory> &instance();
    // Empties the owner: for tests that need a fresh store, and for retrying
    // once history.db has been mended or replaced.
    static void reset();

    QHistory();

    // These four answer false when the database failed; the failure is logged.
    bool insertFile(const std::wstring &path);
    bool containsFile(const std::wstring &path);
    bool updateFile(const std::wstring &path);
    bool removeFile(const std::wstring &path);
    // The ten most recently opened, newest first. May throw UException.
    QTable queryFiles();
    // May throw UException.
    void clearFiles();

    // Where a damaged history.db was moved this run; empty when none was.
    const QString &setAside() const { return m_setAside; }

private:
    std::unique_ptr<QDatabase> openDatabase();
    bool passesCheck(QDatabase &database);
    void moveAside();
    template <typename Call> bool tryCall(const char *what, Call call);
    void logFailure(const char *what, const std::wstring &reason) const;

    QString m_path;
    QString m_setAside;
    std::unique_ptr<QDatabase> m_database;
};
