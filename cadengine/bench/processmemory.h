#pragma once

#include <QByteArray>
#include <QFile>

namespace cadengine {

// Kilobytes of a /proc/self/status field (VmRSS, VmHWM); 0 when unknown.
inline long memoryKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

} // namespace cadengine
