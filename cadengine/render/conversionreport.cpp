/*
 * Builds the report text as a header row and then one row per stored result, in the order add()
 * received them. Every field passes through field(), and write() hands the whole text to QSaveFile
 * in one write.
 */
#include "render/conversionreport.h"

#include <QSaveFile>

namespace cadengine {

namespace {

QString row(const QStringList &fields) {
    QStringList quoted;
    for (const QString &value : fields)
        quoted << ConversionReport::field(value);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString ConversionReport::statusName(FileResult::Status status) {
    switch (status) {
    case FileResult::Done:
        return QStringLiteral("done");
    case FileResult::Skipped:
        return QStringLiteral("skipped");
    case FileResult::Cancelled:
        return QStringLiteral("cancelled");
    case FileResult::Failed:
        // Failed falls through to the return after the switch, which also covers any value outside
        // the enumeration.
        break;
    }
    return QStringLiteral("failed");
}

QString ConversionReport::field(const QString &value) {
    static const QString special = QStringLiteral(",\"\r\n");
    // Leading or trailing whitespace also forces quotes, so a reader that trims unquoted fields
    // keeps it; " a" is written with quotes around it.
    bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (const QChar c : value)
        quote = quote || special.contains(c);
    if (!quote)
        return value;
    QString doubled = value;
    // Inner quotes are doubled, so say "x" is written as "say ""x""".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray ConversionReport::text() const {
    QString csv = row({QStringLiteral("input"), QStringLiteral("output"), QStringLiteral("status"),
                       QStringLiteral("message"), QStringLiteral("seconds"), QStringLiteral("entities")});
    for (const FileResult &r : m_rows)
        csv += row({r.input, r.outputs.join(QStringLiteral("; ")), statusName(r.status), r.message,
                    QString::number(r.seconds, 'f', 3), QString::number(r.entities)});
    return csv.toUtf8();
}

bool ConversionReport::write(const QString &path, QString &error) const {
    QSaveFile file(path);
    const QByteArray content = text();
    // If any step fails, commit() is never reached or fails itself, and QSaveFile drops its
    // temporary file, leaving whatever was at path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace cadengine
