/*
 * Tests DxfDocumentWriter on drawings that a Python script generates with ezdxf once per suite
 * into a shared temporary directory. Written files are checked by audit_dxf.py, which prints one
 * JSON summary line per file argument. The tests cover round trips in the drawing's own version,
 * writing every version and comparing audits with the source, handles for added records, text
 * encoding per version, and a failed save that leaves the target unchanged.
 */
#include "dxfdocumentwriter.h"
#include "atomicfilewriter.h"
#include "documentfixtures.h"
#include "documentobject.h"
#include "dxfversion.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

using namespace cadengine;
using namespace cadengine::test;

namespace {

const char *audit = CADENGINE_DXF_MAKER;

// The audit script sits in the same directory as the maker script, so its path is derived by
// replacing the file name.
std::string auditScript() {
    std::string path = audit;
    return path.substr(0, path.rfind('/')) + "/audit_dxf.py";
}

// Generated once for the whole test program: the ezdxf drawings of every version.
class EzdxfDrawings : public testing::Test {
protected:
    // Runs once for the whole suite. Without ezdxf, s_dir stays null and SetUp skips every test.
    static void SetUpTestSuite() {
        if (!haveEzdxf())
            return;
        s_dir = new QTemporaryDir;
        runPython(CADENGINE_DXF_MAKER, {s_dir->path().toStdString()});
    }
    // Deleting the QTemporaryDir removes the generated and written files.
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        if (!s_dir)
            GTEST_SKIP() << "python3-ezdxf is not installed: no drawings to write, no independent reader";
    }
    // Lists every .dxf in the shared directory at call time, sorted by name, so files that earlier
    // tests wrote there are included.
    static std::vector<std::string> sources() {
        std::vector<std::string> files;
        for (const QFileInfo &info : QDir(s_dir->path()).entryInfoList({"*.dxf"}, QDir::Files, QDir::Name))
            files.push_back(info.absoluteFilePath().toStdString());
        return files;
    }
    static std::string out(const std::string &name) {
        return s_dir->filePath(QString::fromStdString(name)).toStdString();
    }

    static QTemporaryDir *s_dir;
};
QTemporaryDir *EzdxfDrawings::s_dir = nullptr;

// Compact JSON strings let whole summary parts be compared with EXPECT_EQ. Any value that is
// neither an array nor an object becomes "{}".
std::string text(const QJsonValue &value) {
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact).toStdString();
}

// The summary of a binary source is that of its text twin: ezdxf audits text files only.
std::string textTwin(const std::string &path) {
    // For example, "x_bin.dxf" becomes "x.dxf", and any other path is returned unchanged.
    const size_t at = path.find("_bin.dxf");
    return at == std::string::npos ? path : path.substr(0, at) + ".dxf";
}

QJsonObject json(const std::string &line) {
    // A line that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

std::map<QString, int> counts(const QJsonObject &object) {
    std::map<QString, int> result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result[it.key()] = it.value().toInt();
    return result;
}

// Zero counts are left out, so a type missing on one side matches a count of 0 on the other. The
// map keeps names sorted, so equal counts describe identically.
std::string describe(const std::map<QString, int> &counts) {
    std::string text;
    for (const auto &[name, count] : counts)
        if (count)
            text += name.toStdString() + ":" + std::to_string(count) + " ";
    return text;
}

} // namespace

TEST_F(EzdxfDrawings, EveryDrawingReadsWritesAndReadsBackTheSameInItsOwnVersion) {
    for (const std::string &source : sources()) {
        CadDocument original;
        const DxfReadResult read = DxfDocumentReader::readFile(source, original);
        ASSERT_TRUE(read.ok) << source << ": " << read.error;
        const std::string target = source + ".same.dxf";
        // An empty version string writes the drawing in its own version, so no conversions are
        // expected.
        const DxfWriteResult written = DxfDocumentWriter::write(original, target, "");
        ASSERT_TRUE(written.ok) << written.error;
        EXPECT_TRUE(written.conversions.empty());
        CadDocument again;
        ASSERT_TRUE(DxfDocumentReader::readFile(target, again).ok);
        EXPECT_EQ(difference(original, again), "") << source;
    }
}

TEST_F(EzdxfDrawings, EzdxfAuditsEveryWrittenVersionAndFindsWhatTheSourceHeld) {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> pairs; // source, written
    for (const std::string &source : sources()) {
        CadDocument document;
        ASSERT_TRUE(DxfDocumentReader::readFile(source, document).ok);
        for (const auto &version : DxfVersion::all()) {
            const std::string target = source + "." + version.name + ".dxf";
            const DxfWriteResult result = DxfDocumentWriter::write(document, target, version.code);
            // An R12 drawing written as a later version must be refused, with a message that
            // mentions saving as R12.
            if (!DxfVersion::isR12(version.code) && DxfVersion::isR12(document.version())) {
                EXPECT_FALSE(result.ok) << "an R12 drawing is not turned into a broken later one";
                EXPECT_NE(result.error.find("save it as R12"), std::string::npos) << result.error;
                continue;
            }
            ASSERT_TRUE(result.ok) << result.error;
            // pairs and files grow in lockstep, with files holding the source's text twin and then
            // the target. Summary 2k therefore belongs to the source and summary 2k+1 to the
            // written file of pair k.
            pairs.emplace_back(source, target);
            files.push_back(textTwin(source));
            files.push_back(target);
        }
    }
    // The audit script is called once for all files and must print one line for each.
    const std::vector<std::string> summaries = runPython(auditScript(), files);
    ASSERT_EQ(summaries.size(), files.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        const QJsonObject source = json(summaries[2 * k]), written = json(summaries[2 * k + 1]);
        const std::string label = pairs[k].second;
        ASSERT_FALSE(written.contains("failed")) << label << ": " << summaries[2 * k + 1];
        EXPECT_EQ(written["errors"].toInt(), 0) << label << ": " << summaries[2 * k + 1];
        EXPECT_EQ(text(written["tables"]["layers"]), text(source["tables"]["layers"])) << label;
        EXPECT_EQ(text(written["tables"]["styles"]), text(source["tables"]["styles"])) << label;
        EXPECT_EQ(text(written["tables"]["dimstyles"]), text(source["tables"]["dimstyles"])) << label;
        const bool r12 = written["version"].toString() == "AC1009";
        // Everything must match unless a later drawing was written down to R12.
        if (!r12 || source["version"].toString() == "AC1009") {
            EXPECT_EQ(text(written["entities"]), text(source["entities"])) << label;
            EXPECT_EQ(text(written["blocks"]), text(source["blocks"])) << label;
            EXPECT_EQ(text(written["objects"]), text(source["objects"])) << label;
            EXPECT_EQ(text(written["texts"]), text(source["texts"])) << label;
            continue;
        }
        // Down to R12: the same drawing in the entities R12 has.
        auto expected = counts(source["entities"].toObject());
        expected["POLYLINE"] += expected["LWPOLYLINE"];
        expected["TEXT"] += 2 * expected["MTEXT"]; // the test's MTEXT has two paragraphs
        for (const char *gone : {"LWPOLYLINE", "MTEXT", "HATCH", "ELLIPSE", "SPLINE"})
            expected.erase(gone);
        EXPECT_EQ(describe(counts(written["entities"].toObject())), describe(expected)) << label;
    }
}

TEST_F(EzdxfDrawings, AddedRecordsGetFreshHandlesAndTheSeedFollows) {
    CadDocument document;
    ASSERT_TRUE(DxfDocumentReader::readFile(out("ezdxf_R2000.dxf"), document).ok);
    const uint64_t seed = CadDocument::parseHandle(document.headerValue("$HANDSEED"));
    const RecordSpan entities = *document.structure().section("ENTITIES");
    const DocumentObject first(document, entities.begin + 1);
    // Inserted before the ENDSEC record and given no group 5, so the writer must assign the LINE a
    // handle. The owner is copied from the first entity.
    document.insert(entities.end - 1, {{0, "LINE"},
                                       {330, *first.value(330)},
                                       {100, "AcDbEntity"},
                                       {8, "0"},
                                       {100, "AcDbLine"},
                                       {10, "0"},
                                       {20, "0"},
                                       {30, "0"},
                                       {11, "7"},
                                       {21, "7"},
                                       {31, "0"}});
    document.reindex();
    const std::string target = out("added.dxf");
    ASSERT_TRUE(DxfDocumentWriter::write(document, target, "").ok);

    CadDocument again;
    ASSERT_TRUE(DxfDocumentReader::readFile(target, again).ok);
    // The end of the span is one past ENDSEC, so end - 2 is the record just before ENDSEC, which
    // is the added LINE.
    const size_t added = again.structure().section("ENTITIES")->end - 2;
    // The new handle is the larger of the old $HANDSEED and one more than the largest handle in
    // use.
    EXPECT_EQ(again.handle(added), std::max(seed, document.largestHandle() + 1));
    EXPECT_GT(CadDocument::parseHandle(again.headerValue("$HANDSEED")), again.handle(added));
    const QJsonObject before = json(runPython(auditScript(), {out("ezdxf_R2000.dxf")}).at(0));
    const QJsonObject after = json(runPython(auditScript(), {target}).at(0));
    EXPECT_EQ(after["errors"].toInt(), 0);
    EXPECT_EQ(after["entities"]["LINE"].toInt(), before["entities"]["LINE"].toInt() + 1);
}

TEST_F(EzdxfDrawings, TextIsWrittenInEachVersionsEncoding) {
    CadDocument document;
    ASSERT_TRUE(DxfDocumentReader::readFile(out("gbk_R2000.dxf"), document).ok);
    std::string r2000, r2007;
    // Version codes here are "2000" and "2007". Group-1 text in the 2000 file must come out in the
    // code page's bytes, and in the 2007 file as UTF-8.
    ASSERT_TRUE(DxfDocumentWriter::writeToString(document, r2000, "2000").ok);
    ASSERT_TRUE(DxfDocumentWriter::writeToString(document, r2007, "2007").ok);
    EXPECT_NE(r2000.find("\xD6\xD0\xCE\xC4"), std::string::npos) << "GBK before 2007";
    EXPECT_NE(r2007.find("中文"), std::string::npos) << "UTF-8 from 2007";

    // A character GBK lacks is escaped, and reads back as itself.
    const size_t text =
        document.findHandle(document.handle(document.structure().section("ENTITIES")->begin + 1));
    auto groups = document.groups(text);
    for (DxfGroup &group : groups)
        if (group.code == 1)
            group.value = "中\xF0\x9F\x98\x80";
    document.replace(text, groups);
    ASSERT_TRUE(DxfDocumentWriter::writeToString(document, r2000, "2000").ok);
    // The character the code page has is written as its bytes, and the one it lacks is written as
    // a pair of \U+ escapes.
    EXPECT_NE(r2000.find("\xD6\xD0\\U+D83D\\U+DE00"), std::string::npos);
    const CadDocument back = readText(r2000);
    EXPECT_EQ(*DocumentObject(back, text).value(1), "中\xF0\x9F\x98\x80");
}

TEST(DxfDocumentWriter, AFailedSaveLeavesTheTargetAsItWas) {
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.dxf");
    ASSERT_TRUE(writeFile(target, "the old drawing"));
    const CadDocument document = readText("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");

    // "R14" is not a version code the writer accepts, so it must fail with "cannot be written".
    const DxfWriteResult unknown = DxfDocumentWriter::write(document, target.toStdString(), "R14");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("cannot be written"), std::string::npos) << unknown.error;

    const DxfWriteResult missing =
        DxfDocumentWriter::write(document, dir.filePath("no/such/folder.dxf").toStdString(), "");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("no/such"), std::string::npos) << missing.error;

    const DxfWriteResult folder = DxfDocumentWriter::write(document, dir.path().toStdString(), "");
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.error.find("not a file"), std::string::npos) << folder.error;

    {
        // The writer is destroyed without a commit, which must leave the old target intact and
        // remove its temporary file, hidden or not.
        AtomicFileWriter half(target.toStdString());
        ASSERT_TRUE(half.write("half a drawing"));
    } // dropped before commit, as after a failed write
    EXPECT_EQ(readAll(target), "the old drawing");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.dxf"})
        << "no temporary file is left behind";

    // A successful write finally replaces the old contents.
    ASSERT_TRUE(DxfDocumentWriter::write(document, target.toStdString(), "").ok);
    EXPECT_EQ(readAll(target).substr(0, 11), "  0\nSECTION");
}
