#pragma once

#include "render/fileresult.h"

#include <QVector>

namespace cadengine {

// The outcome of a batch as a CSV file (RFC 4180: comma separated, CR LF,
// quoted where a field needs it, UTF-8), one row per input in input order:
// input, output, status, message, seconds, entities. Several outputs of one
// input share its row, separated by "; ". The file is written under a
// temporary name and renamed, so a reader never finds half a report.
class ConversionReport {
public:
    void add(const FileResult &result) { m_rows << result; }
    int rows() const { return m_rows.size(); }

    QByteArray text() const;
    bool write(const QString &path, QString &error) const;

    static QString statusName(FileResult::Status status);
    static QString field(const QString &value);

private:
    QVector<FileResult> m_rows;
};

} // namespace cadengine
