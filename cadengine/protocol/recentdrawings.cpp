/*
 * Finds the host's recent-file SQLite database and reads its newest distinct paths in read-only
 * mode. Any failure leaves an empty or partial list and puts a localized reason in error.
 */
#include "protocol/recentdrawings.h"

#include "document/languagefile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

namespace cadengine {

QString RecentDrawings::storePath() {
    const QString chosen = qEnvironmentVariable("CADENGINE_RECENT_STORE");
    // A set environment variable overrides the standard data location.
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vexmoor/history.db");
}

QStringList RecentDrawings::read(const QString &database, int limit, QString &error) {
    QStringList paths;
    if (!QFileInfo(database).isFile()) {
        error = lngText("Ribbon/NoRecentStore").arg(database);
        return paths;
    }
    sqlite3 *db = nullptr;
    const QByteArray name = database.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so its message is read and
        // the handle is closed; closing a null handle does nothing.
        error =
            lngText("Ribbon/RecentUnreadable").arg(database, QString::fromUtf8(db ? sqlite3_errmsg(db) : ""));
        sqlite3_close(db);
        return paths;
    }
    // The host may be writing at that moment; a short wait, then give up.
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt *query = nullptr;
    const char *sql = "SELECT filePath FROM history ORDER BY ctime DESC";
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) != SQLITE_OK) {
        error = lngText("Ribbon/RecentUnreadable").arg(database, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return paths;
    }
    int step = SQLITE_ROW;
    // The limit counts distinct paths, not rows, so duplicate or empty rows use up no places. The
    // loop stops at the limit, when the rows run out, or when a step fails.
    while (paths.size() < limit && (step = sqlite3_step(query)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(query, 0));
        const QString path = text ? QString::fromUtf8(text) : QString();
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    // Stopping at the limit leaves step at SQLITE_ROW, which is not an error. Any other result but
    // SQLITE_DONE means a step failed, and the paths read so far are still returned.
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        error = lngText("Ribbon/RecentUnreadable").arg(database, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return paths;
}

} // namespace cadengine
