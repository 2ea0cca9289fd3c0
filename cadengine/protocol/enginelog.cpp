#include "protocol/enginelog.h"

#include <cstdio>

namespace cadengine {

void EngineLog::write(const QString &record) {
    // One call per record, so records from several threads do not interleave.
    const QByteArray line = QStringLiteral("cadengine: %1\n").arg(record).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace cadengine
