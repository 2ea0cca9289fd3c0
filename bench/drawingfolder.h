#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A folder of empty drawing files, each under a name never used before,
// and the engine's reply that lists them as open.
class DrawingFolder {
public:
    // Removes the previous set and creates count new files.
    QStringList replace(int count);
    // The whole <getdrawingslist/> reply, envelope included.
    static QString listReply(const QStringList &files);

private:
    QTemporaryDir m_dir;
    QStringList m_files;
    int m_next = 0;
};
