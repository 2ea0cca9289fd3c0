/*
 * Rewrites the creation date inside a PDF already written, and picks the date a conversion should
 * give.
 */
#include "render/pdfdate.h"

#include <QFileInfo>
#include <QIODevice>

namespace cadengine {

namespace {

constexpr qint64 infoSearch = 16384; // Qt writes the information dictionary near the start

} // namespace

bool PdfDate::stamp(QIODevice &pdf, const QDateTime &when) {
    // Only the first 16384 bytes are searched.
    const QByteArray key = "/CreationDate (D:";
    const qint64 end = pdf.size();
    if (!pdf.seek(0))
        return false;
    const QByteArray head = pdf.read(infoSearch);
    const int at = head.indexOf(key);
    const int close = at < 0 ? -1 : head.indexOf(')', at + key.size());
    if (close < 0)
        return false;
    const int length = close - at - key.size();
    const QByteArray time = when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    QByteArray stamp;
    // The date is 14 digits, so an existing field of 15 characters gets Z and one of 21 gets a
    // zero offset; any other length is left alone, since no byte after the date may move.
    if (length == time.size() + 1)
        stamp = time + 'Z';
    else if (length == time.size() + 7)
        stamp = time + "+00'00'";
    else
        return false;
    const bool written = pdf.seek(at + key.size()) && pdf.write(stamp) == stamp.size();
    // The position is returned to the end even when writing failed.
    return pdf.seek(end) && written;
}

QDateTime PdfDate::forSource(const QString &path) {
    bool number = false;
    // A number in SOURCE_DATE_EPOCH takes precedence over the file's own time.
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&number);
    if (number)
        return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
    const QDateTime changed = QFileInfo(path).lastModified();
    // An unknown modification time falls back to the start of the epoch.
    return changed.isValid() ? changed.toUTC() : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

} // namespace cadengine
