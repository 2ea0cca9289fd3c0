#include "io/documentsaver.h"
#include "io/dxfreader.h"
#include "toolfixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace toolfixtures;

namespace {

// Saved as a drawing without a file behind it (a PDF page brought in, a new drawing).
bool saveModel(Drawing drawing, const QString &path, QString &error, const QString &version = QString()) {
    drawing.source.reset();
    drawing.sourceRecords.clear();
    return DocumentSaver::save(drawing, path, version, error);
}

// Names and texts the code page lacks, values with DXF's own escapes, an MTEXT longer than one group holds.
// Beyond the BMP a character goes out as two escaped surrogates, which only our reader joins again.
Drawing withHardTexts(Drawing drawing, bool beyondBmp = true) {
    const int layer = drawing.useLayer(QStringLiteral("布局2"));
    Entity text;
    text.kind = EntityKind::Text;
    text.layer = layer;
    text.points << QPointF(1, 2) << QPointF(1, 2);
    text.height = 2.5;
    text.text = QStringLiteral("Ä 100%% ") + (beyondBmp ? QString::fromUcs4(U"\U0001F600") : QString());
    Entity mtext;
    mtext.kind = EntityKind::MText;
    mtext.points << QPointF(3, 4);
    mtext.height = 1;
    mtext.valign = 3;
    mtext.text = QString(QStringLiteral("直径{x}\\ ")).repeated(60) + QStringLiteral("\nend");
    drawing.block(drawing.modelSpace()).entities << text << mtext;
    drawing.block(drawing.paperSpace()).entities << text;
    QVector<Layout> layouts = drawing.layouts();
    if (layouts.size() < 2)
        layouts << Layout{QStringLiteral("布局2"), drawing.paperSpace(), 1};
    drawing.setLayouts(layouts);
    return drawing;
}

QJsonObject ezdxfAudit(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(CADENGINE_AUDIT_SCRIPT), path});
    process.waitForFinished(-1);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

TEST(ModelDxfWriter, WritesWhatTheReaderReadsBackAsTheSameModel) {
    const struct {
        const char *name;
        QByteArray content;
        bool hardTexts;
    } cases[] = {
        {"every kind", everyKind(), false},
        {"every kind with texts the code page lacks", everyKind(), true},
        {"lines", lines(5), false},
        {"empty", drawing(QByteArray()), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Drawing source, first, second;
        QString error;
        ASSERT_TRUE(DxfReader::read(write(dir.path(), "source.dxf", c.content), source, error))
            << error.toStdString();
        if (c.hardTexts)
            source = withHardTexts(source);
        ASSERT_TRUE(saveModel(source, dir.filePath("first.dxf"), error)) << error.toStdString();
        ASSERT_TRUE(DxfReader::read(dir.filePath("first.dxf"), first, error)) << error.toStdString();
        expectSameDrawing(source, first);
        EXPECT_TRUE(first.notes.isEmpty()) << first.notes.join("; ").toStdString();
        EXPECT_EQ(first.header.version, "AC1015");
        // Written again, the model gives the very same file.
        ASSERT_TRUE(saveModel(first, dir.filePath("second.dxf"), error));
        EXPECT_EQ(readAll(dir.filePath("first.dxf")), readAll(dir.filePath("second.dxf")));
    }
}

// An independent reader finds nothing to repair, in each version the drawing can be saved as.
TEST(ModelDxfWriter, EzdxfAuditsTheWrittenFileClean) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    Drawing source;
    QString error;
    ASSERT_TRUE(DxfReader::read(write(dir.path(), "source.dxf", everyKind()), source, error));
    source = withHardTexts(source, false);
    for (const QString version : {"2000", "2018", "R12"}) {
        SCOPED_TRACE(version.toStdString());
        const QString path = dir.filePath("model-" + version + ".dxf");
        ASSERT_TRUE(saveModel(source, path, error, version)) << error.toStdString();
        const QJsonObject audit = ezdxfAudit(path);
        ASSERT_FALSE(audit.contains("failed")) << audit["failed"].toString().toStdString();
        EXPECT_EQ(audit["errors"].toInt(), 0)
            << QJsonDocument(audit["messages"].toArray()).toJson().toStdString();
        EXPECT_EQ(audit["entities"].toObject()["LINE"].toInt(), 2);
        Drawing back;
        ASSERT_TRUE(DxfReader::read(path, back, error)) << error.toStdString();
        // R12 lacks some kinds (HATCH, VIEWPORT ...): the converter changes or drops them and says so.
        if (version == "R12")
            EXPECT_GT(back.entityCount(), source.entityCount() / 2);
        else
            EXPECT_EQ(back.entityCount(), source.entityCount());
        EXPECT_GE(back.findLayer(QStringLiteral("布局2")), 0);
    }
}

TEST(ModelDxfWriter, SaysWhenItCannotWrite) {
    QString error;
    EXPECT_FALSE(saveModel(Drawing(), "/nonexistent-folder/a.dxf", error));
    EXPECT_TRUE(error.contains("/nonexistent-folder")) << error.toStdString();
}
