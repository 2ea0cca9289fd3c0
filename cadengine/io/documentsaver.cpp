/*
 * Writes a Drawing as DXF by way of a CadDocument. save uses the drawing's own source document, or
 * one built from the model when there is none. It marks the records of deleted entities as
 * removed, hands the document to DxfDocumentWriter, and then restores those records, so the shared
 * document ends unchanged. deletedRecords finds which source records no longer have an entity in
 * any block. The two filter helpers turn the version list into Save As filters and map a chosen
 * filter back to a version.
 */
#include "io/documentsaver.h"

#include "io/drawingdocumentbuilder.h"

#include "caddocument.h"
#include "dxfdocumentwriter.h"
#include "dxfversion.h"

#include <QFile>
#include <algorithm>
#include <unordered_set>

namespace cadengine {

// The filters follow DxfVersion::all() walked in reverse, so they come in the opposite order to
// that list, after the one that keeps the drawing's own version.
QStringList DocumentSaver::versionFilters() {
    QStringList filters{QStringLiteral("DXF, the drawing's version (*.dxf)")};
    const auto &versions = DxfVersion::all();
    for (auto it = versions.rbegin(); it != versions.rend(); ++it)
        filters << QStringLiteral("DXF %1 (*.dxf)").arg(QString::fromLatin1(it->name));
    return filters;
}

// The first filter's first word is "DXF," with its comma, so it fails the check and gives an empty
// version. For example, "DXF 2018 (*.dxf)" splits into DXF, 2018, and so on, and gives 2018.
QString DocumentSaver::versionOf(const QString &filter) {
    const QStringList words = filter.split(QLatin1Char(' '));
    if (words.size() < 2 || words[0] != QLatin1String("DXF"))
        return QString();
    // A second word for which DxfVersion::code returns nothing gives an empty result instead of an
    // unknown version.
    return DxfVersion::code(words[1].toStdString()).empty() ? QString() : words[1];
}

// Records whose entities are gone from the model, each with the records that follow and belong to it.
QVector<size_t> DocumentSaver::deletedRecords(const Drawing &drawing) {
    // Collects every record still held by an entity in any block; a source record missing from
    // this set has been deleted.
    std::unordered_set<quint32> present;
    for (const Block &block : drawing.blocks())
        for (const Entity &entity : block.entities)
            present.insert(entity.record);
    QVector<size_t> deleted;
    const CadDocument &document = *drawing.source;
    for (const quint32 record : drawing.sourceRecords) {
        // Records at or past recordCount are skipped, so typeName is only asked for indexes inside
        // the document.
        if (present.count(record) || record >= document.recordCount())
            continue;
        deleted << record;
        // Trailing VERTEX, ATTRIB and SEQEND records are taken too, up to the first other type or
        // just after SEQEND. For example, POLYLINE at 40 with VERTEX 41 and 42 and SEQEND 43 gives
        // 40, 41, 42, 43.
        for (size_t next = record + 1; next < document.recordCount(); ++next) {
            const std::string_view type = document.typeName(next);
            if (type != "VERTEX" && type != "ATTRIB" && type != "SEQEND")
                break;
            deleted << next;
            if (type == "SEQEND")
                break;
        }
    }
    return deleted;
}

bool DocumentSaver::save(const Drawing &drawing, const QString &path, const QString &version, QString &error,
                         QStringList *conversions) {
    // A drawing without a file behind it is written through a document built from the model.
    const std::shared_ptr<CadDocument> source =
        drawing.source ? drawing.source : DrawingDocumentBuilder::build(drawing);
    CadDocument &document = *source;
    // Marked only while writing: the drawing's undo may bring the entities back.
    QVector<size_t> marked;
    // Only a drawing with its own source can have deleted records. Records already removed are not
    // marked, so the restore below undoes only what this save removed.
    for (const size_t record : drawing.source ? deletedRecords(drawing) : QVector<size_t>()) {
        if (!document.removed(record)) {
            document.remove(record);
            marked << record;
        }
    }
    const DxfWriteResult result =
        DxfDocumentWriter::write(document, QFile::encodeName(path).toStdString(), version.toStdString());
    // The records are restored before the result is checked, so a failed write also leaves the
    // document as it was.
    for (const size_t record : qAsConst(marked))
        document.restore(record);
    if (!result.ok) {
        error = QString::fromStdString(result.error);
        return false;
    }
    if (conversions)
        for (const std::string &line : result.conversions)
            *conversions << QString::fromStdString(line);
    return true;
}

} // namespace cadengine
