/*
 * Tests that build a small drawing as lists of group records and check what the document derives
 * from them: section and table ranges, header variables, handle lookup, the per-object view of
 * owner, reactors, extension dictionary, subclasses and xdata, and how edits are flagged. Each
 * test rebuilds the drawing from the shared records through build(), so no test sees another
 * test's edits.
 */
#include "caddocument.h"
#include "documentobject.h"

#include <gtest/gtest.h>

using namespace cadengine;

namespace {

using Records = std::vector<std::vector<DxfGroup>>;

// A small drawing built the way the reader builds one.
void build(CadDocument &document, const Records &records) {
    // Each record goes in at the current end, so its index is its place in the list: the DIMSTYLE
    // entry becomes record 4 and the LINE record 8.
    for (const auto &groups : records)
        document.insert(document.recordCount(), groups);
    // What the reader stores is original, not added.
    for (auto &record : document.records())
        record.flags = 0;
    // The indexes are rebuilt only once every record is in and flagged as read.
    document.reindex();
}

// Records 0 to 12 in order: HEADER at 0, TABLES at 2 with the DIMSTYLE table at 3 to 5, ENTITIES
// at 7 with the LINE at 8, an unknown section at 10 and EOF at 12.
const Records drawing = {
    {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$EXTMIN"}, {10, "1"}, {20, "2"}},
    {{0, "ENDSEC"}},
    {{0, "SECTION"}, {2, "TABLES"}},
    {{0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}},
    {{0, "DIMSTYLE"}, {105, "2B"}, {2, "Standard"}},
    {{0, "ENDTAB"}},
    {{0, "ENDSEC"}},
    {{0, "SECTION"}, {2, "ENTITIES"}},
    {{0, "LINE"},
     {5, "3F"},
     {102, "{ACAD_REACTORS"},
     {330, "77"},
     {102, "}"},
     {102, "{ACAD_XDICTIONARY"},
     {360, "78"},
     {102, "}"},
     {330, "1F"},
     {100, "AcDbEntity"},
     {8, "0"},
     {100, "AcDbLine"},
     {10, "1.5"},
     {1001, "APP"},
     {1000, "note"},
     {1001, "OTHER"},
     {1040, "2"}},
    {{0, "ENDSEC"}},
    {{0, "SECTION"}, {2, "UNKNOWNSECTION"}, {1, "kept"}},
    {{0, "ENDSEC"}},
    {{0, "EOF"}},
};

} // namespace

TEST(CadDocument, StructureFindsSectionsTablesAndUnknownSections) {
    CadDocument document;
    build(document, drawing);
    const auto &structure = document.structure();
    ASSERT_EQ(structure.sections.size(), 4u);
    EXPECT_EQ(structure.sections[3].name, "UNKNOWNSECTION");
    ASSERT_NE(structure.table("DIMSTYLE"), nullptr);
    // begin is the TABLE record (3) and end is one past its ENDTAB (5), so 6.
    EXPECT_EQ(structure.table("DIMSTYLE")->begin, 3u);
    EXPECT_EQ(structure.table("DIMSTYLE")->end, 6u);
    EXPECT_EQ(document.version(), "AC1015");
    EXPECT_EQ(document.headerVariable("$EXTMIN"), (std::vector<DxfGroup>{{10, "1"}, {20, "2"}}));
}

TEST(CadDocument, HandlesIncludingDimstyleHandlesAreFound) {
    CadDocument document;
    build(document, drawing);
    // The DIMSTYLE entry carries its handle in group 105, not 5, and is still found.
    EXPECT_EQ(document.findHandle(0x2B), 4u);
    EXPECT_EQ(document.findHandle(0x3F), 8u);
    EXPECT_EQ(document.findHandle(0x99), CadDocument::npos);
    // The 330 and 360 references (0x77, 0x78) are not handles of records, so the largest is the
    // LINE's 0x3F.
    EXPECT_EQ(document.largestHandle(), 0x3Fu);
}

TEST(CadDocument, ObjectViewSeparatesOwnerReactorsDictionaryAndXdata) {
    CadDocument document;
    build(document, drawing);
    const DocumentObject line(document, 8);
    EXPECT_EQ(line.type(), "LINE");
    EXPECT_EQ(line.owner(), 0x1Fu) << "the owner is the 330 outside the reactors";
    EXPECT_EQ(line.reactors(), std::vector<uint64_t>{0x77});
    EXPECT_EQ(line.extensionDictionary(), 0x78u);
    EXPECT_EQ(line.subclasses(), (std::vector<std::string>{"AcDbEntity", "AcDbLine"}));
    EXPECT_EQ(line.xdata("APP"), (std::vector<DxfGroup>{{1000, "note"}}));
    EXPECT_EQ(line.xdata("OTHER"), (std::vector<DxfGroup>{{1040, "2"}}));
    EXPECT_DOUBLE_EQ(line.number(10), 1.5);
}

TEST(CadDocument, EditsAreMarkedAndLeaveOtherRecordsAlone) {
    CadDocument document;
    build(document, drawing);
    const auto before = document.groups(4);
    document.replace(8, {{0, "LINE"}, {5, "3F"}, {8, "WALLS"}});
    const size_t added = document.insert(9, {{0, "CIRCLE"}, {8, "0"}, {40, "2"}});
    document.remove(4);
    document.reindex();

    EXPECT_EQ(document.record(8).flags, DocumentRecord::Changed);
    EXPECT_EQ(document.record(added).flags, DocumentRecord::Added);
    EXPECT_TRUE(document.removed(4));
    EXPECT_EQ(document.groups(4), before) << "removed records keep their groups until written";
    EXPECT_EQ(document.findHandle(0x2B), CadDocument::npos);
    // ENTITIES ran from 7 to 10; the insert at 9 moves its ENDSEC to 10, so end is 11, and the
    // removed record 4 still holds its slot.
    EXPECT_EQ(document.structure().section("ENTITIES")->end, 11u);
}
