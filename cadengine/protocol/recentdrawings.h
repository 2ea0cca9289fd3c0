#pragma once

#include <QStringList>

namespace cadengine {

// The drawings the host opened last, read from its recent-file database
// ("history.db", table history: filePath, ctime) without ever writing to it.
// Read each time the File menu opens, so it is as fresh as the host's record.
class RecentDrawings {
public:
    // CADENGINE_RECENT_STORE, else the host's database in the user's data folder.
    static QString storePath();
    // Newest first, at most limit paths, no path twice. A missing, locked or
    // damaged database gives an empty list and the reason in error.
    static QStringList read(const QString &database, int limit, QString &error);
};

} // namespace cadengine
