#pragma once

#include <QDateTime>

class QIODevice;

namespace cadengine {

// Qt's PDF writer stamps each file with the time of writing, so that one
// drawing gives a different file on every run, and offers no way to set or
// leave out that date. This puts a chosen date in its place, written in UTC
// in exactly as many bytes, so that no offset in the file moves.
class PdfDate {
public:
    // pdf: a finished PDF, open for reading and writing.
    static bool stamp(QIODevice &pdf, const QDateTime &when);
    // The date a conversion of path gives its PDF: SOURCE_DATE_EPOCH when set,
    // else when the file was last changed, else 1 January 1970.
    static QDateTime forSource(const QString &path);
};

} // namespace cadengine
