#pragma once

#include "document/drawing.h"

#include <QString>
#include <QStringList>

namespace cadengine {

// Saves a Drawing as DXF. A drawing read from a file is written from the
// CadDocument it was read from, so that everything the file held is kept;
// entities deleted since are left out with the records that belong to them.
// A drawing that has no document (a PDF page brought in, a new drawing) is
// written through one built from the model (DrawingDocumentBuilder).
class DocumentSaver {
public:
    // version: "2018", "R12", ... or empty for the drawing's own version.
    static bool save(const Drawing &drawing, const QString &path, const QString &version, QString &error,
                     QStringList *conversions = nullptr);

    // The versions Save As offers, newest first, as file dialog filters; the first keeps the drawing's own.
    static QStringList versionFilters();
    // The version a filter names; empty for the first.
    static QString versionOf(const QString &filter);

private:
    static QVector<size_t> deletedRecords(const Drawing &drawing);
};

} // namespace cadengine
