/*
 * Checks DocumentSaver::save, which writes an edited Drawing back out while keeping the records of
 * the document it was read from. A DXF text built with dxftext helpers holds four model-space
 * entities, one with its own vertex and end records and one with extended data. It also holds an
 * object of an unknown type. After the Drawing is read and edited, the saved file is read back
 * with DxfDocumentReader and checked record by record. Tests cover deleting entities, saving down
 * to R12 with a list of the conversions made, and the version filters offered for choosing a
 * target.
 */
#include "io/documentsaver.h"
#include "io/dxfreader.h"
#include "dxftext.h"

#include "caddocument.h"
#include "documentobject.h"
#include "dxfdocumentreader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using dxftext::object;
using dxftext::section;
using dxftext::variable;

namespace {

// The POLYLINE's VERTEX and SEQEND records belong to it, so the reader yields four model-space
// entities; the CIRCLE carries extended data under APP.
const QByteArray drawingText =
    section("HEADER", variable("$ACADVER", 1, "AC1015") + variable("$HANDSEED", 5, "100")) +
    section(
        "ENTITIES",
        object("LINE", {{5, "20"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}}) +
            object("POLYLINE", {{5, "21"}, {8, "0"}, {66, "1"}, {70, "0"}}) +
            object("VERTEX", {{5, "22"}, {8, "0"}, {10, "0"}, {20, "0"}}) +
            object("VERTEX", {{5, "23"}, {8, "0"}, {10, "3"}, {20, "1"}}) + object("SEQEND", {{5, "24"}}) +
            object("CIRCLE",
                   {{5, "25"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {1001, "APP"}, {1000, "kept"}}) +
            object("LWPOLYLINE", {{5, "26"},
                                  {100, "AcDbEntity"},
                                  {8, "0"},
                                  {100, "AcDbPolyline"},
                                  {90, "2"},
                                  {70, "0"},
                                  {10, "0"},
                                  {20, "0"},
                                  {10, "9"},
                                  {20, "9"}})) +
    section("OBJECTS", object("UNKNOWNTHING", {{5, "30"}, {1, "whatever it is"}})) + object("EOF");

// Each record's type name in document order, section markers included.
std::vector<std::string> types(const CadDocument &document) {
    std::vector<std::string> result;
    for (size_t i = 0; i < document.recordCount(); ++i)
        result.emplace_back(document.typeName(i));
    return result;
}

} // namespace

TEST(DocumentSaver, DeletedEntitiesLeaveWithTheirRecordsAndEverythingElseStays) {
    QTemporaryDir dir;
    const QString source = dxftext::write(dir, "source.dxf", drawingText);
    Drawing drawing;
    QString error;
    ASSERT_TRUE(DxfReader::read(source, drawing, error)) << error.toStdString();
    QVector<Entity> &model = drawing.block(drawing.modelSpace()).entities;
    ASSERT_EQ(model.size(), 4);
    // Removing index 1 before 0 keeps the POLYLINE at index 1; the other order would shift it to 0
    // and delete the CIRCLE instead.
    model.remove(1); // the POLYLINE with its vertices
    model.remove(0); // the LINE

    const QString target = dir.filePath("saved.dxf");
    ASSERT_TRUE(DocumentSaver::save(drawing, target, QString(), error)) << error.toStdString();
    CadDocument saved;
    ASSERT_TRUE(DxfDocumentReader::readFile(target.toStdString(), saved).ok);
    // Header variables are not records here, so records 3 and 7 are the CIRCLE and the
    // UNKNOWNTHING; the POLYLINE left together with its VERTEX and SEQEND records.
    EXPECT_EQ(types(saved), (std::vector<std::string>{"SECTION", "ENDSEC", "SECTION", "CIRCLE", "LWPOLYLINE",
                                                      "ENDSEC", "SECTION", "UNKNOWNTHING", "ENDSEC", "EOF"}));
    EXPECT_EQ(DocumentObject(saved, 3).xdata("APP"), (std::vector<DxfGroup>{{1000, "kept"}}));
    EXPECT_EQ(*DocumentObject(saved, 7).value(1), "whatever it is");

    // The drawing's own document is as it was, so that an undone deletion is saved again.
    for (size_t i = 0; i < drawing.source->recordCount(); ++i)
        EXPECT_FALSE(drawing.source->removed(i)) << i;
}

TEST(DocumentSaver, SaveAsR12ConvertsWhatR12CannotHoldAndSaysSo) {
    QTemporaryDir dir;
    Drawing drawing;
    QString error;
    ASSERT_TRUE(DxfReader::read(dxftext::write(dir, "source.dxf", drawingText), drawing, error));
    const QString target = dir.filePath("r12.dxf");
    QStringList conversions;
    // The last argument collects one message for each change the older version forces.
    ASSERT_TRUE(DocumentSaver::save(drawing, target, "R12", error, &conversions)) << error.toStdString();
    EXPECT_TRUE(conversions.join('\n').contains("LWPOLYLINE was written as POLYLINE"));
    EXPECT_TRUE(conversions.join('\n').contains("OBJECTS section was left out"));

    Drawing r12;
    ASSERT_TRUE(DxfReader::read(target, r12, error)) << error.toStdString();
    EXPECT_EQ(r12.header.version, "AC1009");
    // Four entities again: the LWPOLYLINE comes back as a POLYLINE, the others as they were.
    EXPECT_EQ(r12.blocks()[r12.modelSpace()].entities.size(), 4);
}

TEST(DocumentSaver, OffersEveryVersionAndReadsTheChoiceBack) {
    // Eight filters: the first maps to an empty version, the same empty value the first save
    // passes, the second to 2018 and the last to R12.
    const QStringList filters = DocumentSaver::versionFilters();
    ASSERT_EQ(filters.size(), 8);
    EXPECT_EQ(DocumentSaver::versionOf(filters.first()), QString());
    EXPECT_EQ(DocumentSaver::versionOf(filters[1]), "2018");
    EXPECT_EQ(DocumentSaver::versionOf(filters.last()), "R12");
}
