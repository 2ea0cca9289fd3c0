/*
 * Tests DxfDocumentReader on DXF text built in memory. They check that line-end variants give
 * equal documents, that text is decoded according to version and code page, that long values are
 * kept, that damage is reported at the right line, that truncated input is read up to where it
 * ends, that announced counts are ignored, that reading in parts matches reading in one part, and
 * that binary files made by a Python script match their text twins.
 */
#include "documentfixtures.h"
#include "documentobject.h"

#include <gtest/gtest.h>

using namespace cadengine;
using namespace cadengine::test;

namespace {

// Joins the items, each followed by end. For example, {"0", "EOF"} becomes "0\nEOF\n".
std::string lines(const std::vector<std::string> &items, const std::string &end = "\n") {
    std::string text;
    for (const std::string &item : items)
        text += item + end;
    return text;
}

// Wraps the entity groups in a HEADER with $ACADVER and $DWGCODEPAGE and an ENTITIES section. The
// records read back as: the HEADER section record (which holds the variables), ENDSEC, the
// ENTITIES section record, and then the entities.
std::string drawing(const std::string &version, const std::string &codePage, const std::string &entities) {
    return lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", version, "  9", "$DWGCODEPAGE",
                  "  3", codePage, "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) +
           entities + lines({"  0", "ENDSEC", "  0", "EOF"});
}

// begin is the ENTITIES section record, so begin + 1 is the first entity.
std::string textValue(const CadDocument &document) {
    const RecordSpan *entities = document.structure().section("ENTITIES");
    if (!entities || entities->begin + 1 >= document.recordCount())
        return "(no entity)";
    const DocumentObject text(document, entities->begin + 1);
    return text.value(1) ? *text.value(1) : "(no text)";
}

} // namespace

TEST(DxfDocumentReader, LineEndsAndByteOrderMarkAllGiveTheSameDocument) {
    const std::vector<std::string> items = {"0", "SECTION", "2",   "ENTITIES", "0",      "LINE", "8",
                                            "0", "10",      "1.5", "0",        "ENDSEC", "0",    "EOF"};
    const CadDocument reference = readText(lines(items));
    // The four records are SECTION, LINE, ENDSEC and EOF.
    ASSERT_EQ(reference.recordCount(), 4u);
    // The variants are CR+LF endings, bare CR endings, a prefixed CR+LF copy, and extra blank
    // lines after EOF. Each must match the reference group for group.
    for (const std::string &variant : {lines(items, "\r\n"), lines(items, "\r"),
                                       "\xEF\xBB\xBF" + lines(items, "\r\n"), lines(items) + "\n\n"}) {
        DxfReadResult result;
        const CadDocument document = readText(variant, &result);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(difference(reference, document), "");
    }
}

TEST(DxfDocumentReader, TextIsDecodedFromTheFilesEncoding) {
    struct Case {
        std::string version, codePage, bytes, expected;
    };
    // Before AC1021 the bytes are decoded through the declared code page, and from AC1021 on they
    // are taken as UTF-8. \U+ escapes with four hex digits become characters, and a surrogate pair
    // of escapes becomes one character. A short escape or a lone high surrogate stays as written.
    // Formatting codes are not touched.
    const std::vector<Case> cases = {
        {"AC1015", "ANSI_936", "\xD6\xD0\xCE\xC4", "中文"},
        {"AC1015", "ANSI_1252", "caf\xE9", "café"},
        {"AC1018", "ANSI_1251", "\xC4\xE0", "Да"},
        {"AC1021", "ANSI_1252", "中文", "中文"},
        {"AC1015", "ANSI_1252", "\\U+4E2D\\U+6587", "中文"},
        {"AC1015", "ANSI_1252", "\\U+4E2DX", "中X"},
        {"AC1015", "ANSI_1252", "\\U+4E2", "\\U+4E2"},
        {"AC1015", "ANSI_1252", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        {"AC1015", "ANSI_1252", "\\U+D83D alone", "\\U+D83D alone"},
        {"AC1021", "ANSI_1252", "{\\fArial|b1;bold}\\Pnext", "{\\fArial|b1;bold}\\Pnext"},
    };
    for (const Case &c : cases) {
        DxfReadResult result;
        const CadDocument document =
            readText(drawing(c.version, c.codePage, lines({"  0", "TEXT", "  1", c.bytes})), &result);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(textValue(document), c.expected) << c.codePage << " " << c.bytes;
    }
}

TEST(DxfDocumentReader, LongLinesAreKeptWhole) {
    const std::string text(200000, 'w');
    const CadDocument document =
        readText(drawing("AC1021", "ANSI_1252", lines({"  0", "MTEXT", "  1", text})));
    EXPECT_TRUE(textValue(document) == text);
}

TEST(DxfDocumentReader, DamageIsReportedWithTheLineWhereReadingStopped) {
    struct Case {
        std::string text;
        size_t line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {lines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "ten", "1"}), 7, "holds \"ten\""},
        {lines({"0", "SECTION", "2", "ENTITIES", "99999999", "x"}), 5, "should hold a group code"},
        {"0\nSECTION\n2\nENTITIES\n\x01\x02\n", 5, "binary data where a group code belongs"},
        {"just some words\nof a letter\n", 1, "not a DXF drawing"},
        {"", 0, "not a DXF drawing"},
        {lines({"0", "EOF"}), 0, "not a DXF drawing"},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECT", 6), 22,
         "binary data ends"},
    };
    for (const Case &c : cases) {
        DxfReadResult result;
        const CadDocument document = readText(c.text, &result);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // On failure the document stays empty rather than holding the part read before the damage.
        EXPECT_EQ(document.recordCount(), 0u);
    }
}

TEST(DxfDocumentReader, ACutOffFileIsReadAsFarAsItGoesAndTold) {
    const std::vector<std::string> start = {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0"};
    // Neither input has ENDSEC or EOF, and the second also ends on a group code without a value.
    for (const std::string &text : {lines(start), lines(start) + " 10"}) {
        DxfReadResult result;
        const CadDocument document = readText(text, &result);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_FALSE(result.warnings.empty());
        EXPECT_NE(result.warnings.front().find("ends before its end marker"), std::string::npos);
        EXPECT_EQ(document.typeName(1), "LINE");
        EXPECT_EQ(document.groups(1).size(), 2u) << "a group without its value is left out";
    }
}

TEST(DxfDocumentReader, AnnouncedCountsAreNotTrusted) {
    DxfReadResult result;
    const CadDocument document =
        readText(drawing("AC1015", "ANSI_1252",
                         lines({"  0", "LWPOLYLINE", " 90", "2147483647", " 10", "1", " 20", "2"})),
                 &result);
    ASSERT_TRUE(result.ok) << result.error;
    // The groups are 0, 90, 10 and 20, and record 3 is the polyline because of the layout built by
    // drawing. The huge count in group 90 produces no extra groups.
    EXPECT_EQ(DocumentObject(document, 3).groups().size(), 4u);
}

TEST(DxfDocumentReader, ReadingInPartsGivesWhatOnePartGives) {
    // Layer "0", texts "0" and comments make lines that look like the start of a record.
    std::string entities;
    // Grows the input to three times the part minimum, so three threads really do split it. Values
    // "0" and "  0" after codes 8, 1 and 999 make lines that look like record starts where a part
    // boundary might fall.
    for (int i = 0; entities.size() < 3 * DxfDocumentReader::partMinimum; ++i)
        entities += lines({"  0", "TEXT", "  8", "0", " 62", "5", "  1", "0", "  7", "STANDARD", "  1", "  0",
                           " 10", std::to_string(i), "999", "0"});
    const std::string text = drawing("AC1015", "ANSI_1252", entities);
    DxfReadResult single, parallel;
    const CadDocument one = readText(text, &single, 1);
    const CadDocument parts = readText(text, &parallel, 3);
    ASSERT_TRUE(single.ok && parallel.ok) << single.error << parallel.error;
    EXPECT_EQ(difference(one, parts), "");
    // Confirms the input is large enough for the comparison above to mean something.
    EXPECT_GT(one.recordCount(), 50000u);

    // Damage far into the file is reported at its true line when read in parts.
    std::string damaged = text;
    // The search starts from the last quarter, so the damage lands in a later part. Replacing
    // "999" with "abc" turns a group code into text the reader rejects.
    const size_t at = damaged.find("999\n0\n", damaged.size() * 3 / 4);
    damaged.replace(at, 3, "abc");
    DxfReadResult broken;
    readText(damaged, &broken, 3);
    EXPECT_FALSE(broken.ok);
    // The expected line is the count of newlines before the damaged code plus one, because lines
    // are 1-based.
    EXPECT_EQ(broken.line, size_t(std::count(damaged.begin(), damaged.begin() + long(at), '\n')) + 1)
        << broken.error;
}

TEST(DxfDocumentReader, BinaryFilesReadLikeTheirTextTwins) {
    if (!haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed; no binary DXF to read";
    QTemporaryDir dir;
    // The script writes ezdxf_<version>.dxf and ezdxf_<version>_bin.dxf into the directory.
    runPython(CADENGINE_DXF_MAKER, {dir.path().toStdString()});
    for (const std::string version : {"R12", "R2000", "R2018"}) {
        const std::string base = dir.path().toStdString() + "/ezdxf_" + version;
        CadDocument text, binary;
        const DxfReadResult textResult = DxfDocumentReader::readFile(base + ".dxf", text);
        const DxfReadResult binaryResult = DxfDocumentReader::readFile(base + "_bin.dxf", binary);
        ASSERT_TRUE(textResult.ok && binaryResult.ok) << textResult.error << binaryResult.error;
        EXPECT_TRUE(binaryResult.binary);
        ASSERT_EQ(text.recordCount(), binary.recordCount()) << version;
        // Records are compared by type, handle and group count only, not by their values.
        for (size_t i = 0; i < text.recordCount(); ++i) {
            ASSERT_EQ(text.typeName(i), binary.typeName(i)) << version << " record " << i;
            EXPECT_EQ(text.handle(i), binary.handle(i)) << version << " record " << i;
            EXPECT_EQ(text.groups(i).size(), binary.groups(i).size()) << version << " record " << i;
        }
    }
}
