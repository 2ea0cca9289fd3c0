/*
 * Tests reading the sample DWGs: the entity kinds each version yields in model space, matching
 * counts across versions of one drawing, and layout names. It also checks how a failure is
 * classified as a DwgConverter::Failure with its message, comparing conversion to a file with
 * conversion to text through the reader pool. The fixture skips when the samples are absent and
 * points the reader at the real script. Individual tests override PATH, the Node override, the
 * script, the reader mode or TMPDIR through ScopedEnv.
 */
#include "io/dwg/dwgreader.h"
#include "io/dwg/dwgconverter.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace cadengine;

namespace {

using Kinds = std::set<EntityKind>;
using K = EntityKind;

class DwgReading : public testing::Test {
protected:
    void SetUp() override {
        if (!QDir(fixtures()).exists())
            GTEST_SKIP() << "no DWG samples at " << fixtures().toStdString();
    }

    static QString fixtures() { return QStringLiteral(CADENGINE_DWG_FIXTURES); }
    static QString sample(const QString &name) { return fixtures() + QLatin1Char('/') + name; }

    // Points every test in this fixture at the real conversion script unless a test overrides it.
    ScopedEnv m_script{"CADENGINE_DWG_SCRIPT", CADENGINE_DWG_SCRIPT_FILE};
};

// Counts only entities in the model-space block, not those inside other blocks or layouts.
QMap<EntityKind, int> modelKinds(const Drawing &drawing) {
    QMap<EntityKind, int> counts;
    for (const Entity &entity : drawing.blocks()[drawing.modelSpace()].entities)
        ++counts[entity.kind];
    return counts;
}

// A failed read is recorded with the reader's message, yet the empty drawing is still returned so
// the test can continue.
Drawing readSample(const QString &path) {
    Drawing drawing;
    QString error;
    EXPECT_TRUE(DwgReader::read(path, drawing, error)) << error.toStdString();
    return drawing;
}

// Both ways of converting: through the session's reader pool, and one process writing a file.
bool convertBothWays(DwgConverter &converter, const QString &dwg, const QString &dxfPath, QString &error,
                     DwgConverter::Failure &viaFile) {
    // The file conversion's failure is captured before toText runs, because failure() reports only
    // the latest call. The error returned is the one from toText, and the two messages must be
    // identical.
    QString fileError;
    converter.convert(dwg, dxfPath, fileError);
    viaFile = converter.failure();
    QByteArray dxf;
    const bool ok = converter.toText(dwg, dxf, error);
    EXPECT_EQ(error, fileError) << "the same message either way";
    return ok;
}

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

} // namespace

TEST_F(DwgReading, EverySampleGivesTheKindsItHolds) {
    // These are the kinds found in the example drawings from R14 on. The R13 copy lacks only
    // hatches, while the pre-R13 samples yield circles and have their own smaller sets.
    const Kinds example{K::Line,  K::Arc,  K::Ellipse, K::Polyline,  K::Spline, K::Point,    K::Solid,
                        K::Hatch, K::Text, K::MText,   K::Attribute, K::Insert, K::Dimension};
    const Kinds early{K::Line, K::Circle,    K::Arc,    K::Point,    K::Solid,
                      K::Text, K::Attribute, K::Insert, K::Dimension};
    const Kinds withPolyline = [&] {
        Kinds kinds = early;
        kinds.insert(K::Polyline);
        return kinds;
    }();
    const Kinds withoutHatch = [&] {
        Kinds kinds = example;
        kinds.erase(K::Hatch);
        return kinds;
    }();
    const QMap<QString, Kinds> table{
        {"r1.4_entities.dwg", {K::Line, K::Circle, K::Arc, K::Point, K::Solid, K::Text}},
        {"r2.6_entities.dwg", withPolyline},
        {"r9_entities.dwg", withPolyline},
        {"r10_entities.dwg", withPolyline},
        {"r11_entities-2d.dwg", early},
        {"example_r13.dwg", withoutHatch},
        {"example_r14.dwg", example},
        {"example_2000.dwg", example},
        {"example_2004.dwg", example},
        {"example_2007.dwg", example},
        {"example_2010.dwg", example},
        {"example_2013.dwg", example},
        {"example_2018.dwg", example},
        {"sample_2000.dwg", {K::Line, K::Circle, K::Polyline, K::Text}},
        {"sample_2018.dwg", {K::Line, K::Circle, K::Polyline, K::Text}},
        {"2000_Multiline.dwg", {K::Polyline}},
        {"2010_Polyline.dwg", {K::Polyline}},
        {"2018_Leader.dwg", {K::Line, K::Polyline, K::MText}},
        {"2018_Spline.dwg", {K::Spline}},
        {"2018_Text.dwg", {K::MText}},
    };
    // The folder must hold exactly the samples listed in the table, so adding a sample without
    // adding a row fails here.
    const QStringList samples = QDir(fixtures()).entryList({"*.dwg"}, QDir::Files);
    ASSERT_EQ(samples.size(), table.size()) << "a sample without expectations, or one missing";
    for (const QString &name : samples) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(table.contains(name));
        const Drawing drawing = readSample(sample(name));
        // The map's keys give each kind once, so this compares which kinds appear, not how many of
        // each.
        const QList<EntityKind> found = modelKinds(drawing).keys();
        EXPECT_EQ(Kinds(found.begin(), found.end()), table.value(name));
        // Blocks keep their names in every version, so references find what they draw.
        for (const Entity &entity : drawing.blocks()[drawing.modelSpace()].entities) {
            // Inserts and dimensions both name a block to draw, and findBlock gives a negative
            // index when no block has that name.
            if (entity.kind == K::Insert || entity.kind == K::Dimension) {
                EXPECT_GE(drawing.findBlock(entity.name), 0) << entity.name.toStdString();
            }
        }
    }
}

// R13 is left out: it has no hatches or multileaders, so saving down to it
// turned those into block references.
TEST_F(DwgReading, OneDrawingInSeveralVersionsGivesTheSameCounts) {
    // The 2000 copy is the reference: 10 inserts and 9 dimensions in model space, with every other
    // listed version expected to match its counts, layers and layouts.
    const Drawing reference = readSample(sample("example_2000.dwg"));
    const QMap<EntityKind, int> counts = modelKinds(reference);
    EXPECT_EQ(counts.value(K::Insert), 10);
    EXPECT_EQ(counts.value(K::Dimension), 9);
    for (const char *version : {"r14", "2004", "2007", "2010", "2013", "2018"}) {
        SCOPED_TRACE(version);
        const Drawing drawing = readSample(sample(QStringLiteral("example_%1.dwg").arg(version)));
        EXPECT_EQ(modelKinds(drawing), counts);
        EXPECT_EQ(drawing.layers().size(), reference.layers().size());
        EXPECT_EQ(drawing.layouts().size(), reference.layouts().size());
    }
}

TEST_F(DwgReading, LayoutsKeepTheirNames) {
    const Drawing drawing = readSample(sample("example_2018.dwg"));
    QStringList names;
    for (const Layout &layout : drawing.layouts())
        names << layout.name;
    EXPECT_EQ(names, QStringList({"Model", "Layout1", "Layout2"}));
}

TEST_F(DwgReading, UnreadableDrawingsGiveTheirCause) {
    QTemporaryDir dir;
    // Keeps the first half of a sample's bytes, giving an empty array if the file cannot be
    // opened.
    const auto half = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(file.size() / 2) : QByteArray();
    };
    const struct {
        const char *name;
        QByteArray content;
        DwgConverter::Failure failure;
        const char *message;
    } table[] = {
        {"truncated 2018.dwg", half(sample("example_2018.dwg")), DwgConverter::Failure::Damaged,
         "is damaged or incomplete and cannot be read"},
        {"truncated 2007.dwg", half(sample("example_2007.dwg")), DwgConverter::Failure::Damaged,
         "is damaged or incomplete"},
        {"truncated R11.dwg", half(sample("r11_entities-2d.dwg")), DwgConverter::Failure::Damaged,
         "is damaged or incomplete"},
        {"header only.dwg", "AC1032", DwgConverter::Failure::Damaged, "is damaged or incomplete"},
        {"notes.dwg", "These are notes, not a drawing.\n", DwgConverter::Failure::NotDwg,
         "not a DWG drawing"},
        {"future.dwg", "AC1040" + QByteArray(4096, '\0'), DwgConverter::Failure::Unsupported,
         "DWG version AC1040 is not supported"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const QString path = write(dir, row.name, row.content);
        // A fresh converter for each row keeps one row's failure state from carrying over to the
        // next.
        DwgConverter converter;
        QString error;
        DwgConverter::Failure viaFile;
        EXPECT_FALSE(convertBothWays(converter, path, dir.filePath("out.dxf"), error, viaFile));
        EXPECT_EQ(converter.failure(), row.failure);
        EXPECT_EQ(viaFile, row.failure);
        EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
    }
}

TEST_F(DwgReading, WithoutNodeTheMessageSaysWhatToInstall) {
    QTemporaryDir dir;
    // PATH is set to an empty folder and the Node override is emptied, so no Node executable can
    // be found at all.
    ScopedEnv path("PATH", dir.path().toUtf8());
    ScopedEnv noOverride("CADENGINE_NODE", QByteArray());
    Drawing drawing;
    QString error;
    EXPECT_FALSE(DwgReader::read(sample("sample_2018.dwg"), drawing, error));
    EXPECT_TRUE(error.contains("install Node.js 20 or later (Debian: apt-get install nodejs)"))
        << error.toStdString();
}

TEST_F(DwgReading, AnOldNodeIsNamedWithItsVersion) {
    QTemporaryDir dir;
    // The fake executable reports v18.19.0, so the error must name major version 18 as below the
    // required 20.
    const QString node = write(dir, "node", "#!/bin/sh\necho v18.19.0\n");
    QFile::setPermissions(node, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv override("CADENGINE_NODE", node.toUtf8());
    DwgConverter converter;
    QString error;
    EXPECT_FALSE(converter.convert(sample("sample_2018.dwg"), dir.filePath("out.dxf"), error));
    EXPECT_EQ(converter.failure(), DwgConverter::Failure::NodeTooOld);
    EXPECT_TRUE(error.contains("is version 18; install Node.js 20 or later")) << error.toStdString();
}

TEST_F(DwgReading, AConversionPastItsTimeLimitIsStopped) {
    QTemporaryDir dir;
    // A script that never exits, paired with a 500 ms limit, so the message must show the limit as
    // 0.5 s.
    const QString script = write(dir, "hang.mjs", "setInterval(() => {}, 1000);\n");
    ScopedEnv override("CADENGINE_DWG_SCRIPT", script.toUtf8());
    DwgConverter converter(500);
    QString error;
    DwgConverter::Failure viaFile;
    EXPECT_FALSE(
        convertBothWays(converter, sample("sample_2018.dwg"), dir.filePath("out.dxf"), error, viaFile));
    EXPECT_EQ(converter.failure(), DwgConverter::Failure::TimeLimit);
    EXPECT_EQ(viaFile, DwgConverter::Failure::TimeLimit);
    EXPECT_TRUE(error.contains("took longer than 0.5 s and was stopped")) << error.toStdString();
}

TEST_F(DwgReading, AMissingReaderSaysHowToInstallIt) {
    QTemporaryDir dir;
    // The script path points into an empty temporary folder, so the reader script does not exist.
    ScopedEnv override("CADENGINE_DWG_SCRIPT", dir.filePath("dwg2dxf.mjs").toUtf8());
    DwgConverter converter;
    QString error;
    EXPECT_FALSE(converter.convert(sample("sample_2018.dwg"), dir.filePath("out.dxf"), error));
    EXPECT_EQ(converter.failure(), DwgConverter::Failure::NotInstalled);
    EXPECT_TRUE(error.contains("run scripts/install-deps.sh")) << error.toStdString();
}

TEST_F(DwgReading, NoTemporaryFileIsLeft) {
    // In both reader modes, one good read and one failing read must leave nothing in TMPDIR except
    // bad.dwg, the file this test itself wrote there.
    for (const char *mode : {"pool", "per-file"}) {
        SCOPED_TRACE(mode);
        ScopedEnv way("CADENGINE_DWG_READER", mode);
        QTemporaryDir tmp;
        ScopedEnv folder("TMPDIR", tmp.path().toUtf8());
        readSample(sample("sample_2000.dwg"));
        Drawing drawing;
        QString error;
        EXPECT_FALSE(DwgReader::read(write(tmp, "bad.dwg", "AC1015"), drawing, error));
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"bad.dwg"});
    }
}
