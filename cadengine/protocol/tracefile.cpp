/*
 * Appends one length-prefixed record per call to the trace file whose path comes from
 * CADENGINE_TRACE. An empty path turns every write into nothing, and a failed open or a short
 * write is only logged.
 */
#include "protocol/tracefile.h"

#include "protocol/enginelog.h"

#include <QFile>

namespace cadengine {

TraceFile::TraceFile(const QString &path) : m_path(path) {}

TraceFile TraceFile::fromEnvironment() {
    return TraceFile(qEnvironmentVariable("CADENGINE_TRACE"));
}

void TraceFile::write(const char *kind, const QString &text) const {
    if (!isEnabled())
        return;
    const QByteArray bytes = text.toUtf8();
    // The count is in UTF-8 bytes, not characters, so "é" counts 2.
    QByteArray record = QByteArray(kind) + ' ' + QByteArray::number(bytes.size()) + '\n';
    record += bytes;
    record += '\n';
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(record) != record.size())
        EngineLog::write(
            QStringLiteral("cannot write the trace file %1: %2").arg(m_path, file.errorString()));
}

} // namespace cadengine
