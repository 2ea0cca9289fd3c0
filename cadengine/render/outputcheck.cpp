/*
 * Reads back a finished output file and checks its first and last 64 bytes against the start and
 * end marks its format must have. This catches a file that is empty or cut short even when every
 * write reported success.
 */
#include "render/outputcheck.h"

#include <QFile>
#include <QtEndian>

namespace cadengine {

namespace {

constexpr qint64 markLength = 64;

bool marked(ExportFormat::Kind kind, const QByteArray &head, const QByteArray &tail, qint64 size) {
    switch (kind) {
    case ExportFormat::Png:
        // PNG and JPEG need both their start and end marks.
        return head.startsWith("\x89PNG\r\n\x1a\n") && tail.endsWith("IEND\xae\x42\x60\x82");
    case ExportFormat::Jpeg:
        return head.startsWith("\xff\xd8") && tail.endsWith("\xff\xd9");
    case ExportFormat::Bmp:
        // A BMP has no end mark; instead the file size stored after the two-letter mark must equal
        // the real size.
        return head.startsWith("BM") && head.size() >= 6 &&
               qFromLittleEndian<quint32>(head.constData() + 2) == quint64(size);
    case ExportFormat::Svg:
        // trimmed lets trailing whitespace after the closing mark pass.
        return head.contains("<svg") && tail.trimmed().endsWith("</svg>");
    case ExportFormat::Pdf:
        return head.startsWith("%PDF-") && tail.trimmed().endsWith("%%EOF");
    case ExportFormat::Dxf:
        // DXF is judged by its end alone.
        return tail.trimmed().endsWith("EOF");
    }
    return false;
}

} // namespace

bool OutputCheck::complete(const QString &path, ExportFormat::Kind kind, QString &why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot read back what was written: %1").arg(file.errorString());
        return false;
    }
    const qint64 size = file.size();
    if (size == 0) {
        why = QStringLiteral("the written file is empty");
        return false;
    }
    const QByteArray head = file.read(markLength);
    // For files shorter than 128 bytes, head and tail overlap; for one shorter than 64 bytes, both
    // hold the whole file.
    file.seek(qMax<qint64>(0, size - markLength));
    const QByteArray tail = file.read(markLength);
    if (!marked(kind, head, tail, size)) {
        why = QStringLiteral("the written file is incomplete (%1 bytes, no proper end)").arg(size);
        return false;
    }
    return true;
}

} // namespace cadengine
