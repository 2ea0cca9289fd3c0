#include "core/dxfreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

QByteArray dxf(const QByteArray &entities) {
    return "0\nSECTION\n2\nHEADER\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nLINE\n10\n-500\n20\n0\n11\n500\n21\n0\n0\nENDBLK\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

} // namespace

TEST(DxfReader, ReadsModelSpaceGeometry) {
    const DrawingData data =
        DxfReader::parse(dxf("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n"
                             "0\nCIRCLE\n10\n5\n20\n5\n40\n2\n"
                             "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"
                             "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
                             "0\nTEXT\n10\n0\n20\n0\n1\nhello\n"));
    ASSERT_EQ(data.lines.size(), 1) << "the block's line is not model space";
    EXPECT_EQ(data.lines[0], QLineF(0, 0, 10, 5));
    ASSERT_EQ(data.polylines.size(), 3);
    EXPECT_NEAR(data.polylines[0].boundingRect().width(), 4.0, 1e-9);
    EXPECT_EQ(data.polylines[1].first(), QPointF(1, 0));
    EXPECT_NEAR(data.polylines[1].last().y(), 1.0, 1e-9);
    EXPECT_EQ(data.polylines[2], QPolygonF({{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_EQ(data.skipped, 1);
    EXPECT_EQ(data.bounds(), QRectF(0, 0, 10, 7));
}

TEST(DxfReader, DamagedContentGivesWhatCouldBeRead) {
    const QByteArray inputs[] = {"", "garbage\nno pairs", dxf("0\nLINE\n10\nnan\n20\nx\n11\n1e400\n"),
                                 dxf("0\nCIRCLE\n10\n0\n20\n0\n40\n-1\n0\nLINE\n10"), QByteArray(5000, '\0')};
    for (const QByteArray &input : inputs) {
        const DrawingData data = DxfReader::parse(input);
        EXPECT_LE(data.lines.size(), 1);
        EXPECT_TRUE(data.polylines.isEmpty());
    }
}

TEST(DxfReader, RefusesWhatItCannotOpen) {
    QTemporaryDir dir;
    const struct {
        QString path;
        QString error;
    } table[] = {
        {dir.filePath("none.dxf"), "File not found: " + dir.filePath("none.dxf")},
        {write(dir, "plan.DWG", "AC1032"),
         dir.filePath("plan.DWG") + ": this engine reads DXF drawings only; DWG is not supported yet"},
        {write(dir, "notes.txt", "x"), dir.filePath("notes.txt") + ": not a DXF drawing"},
        {dir.path(), "Not a drawing file: " + dir.path()},
    };
    for (const auto &row : table) {
        DrawingData data;
        QString error;
        EXPECT_FALSE(DxfReader::read(row.path, data, error));
        EXPECT_EQ(error, row.error);
    }
    DrawingData data;
    QString error;
    EXPECT_TRUE(DxfReader::read(write(dir, "upper.DXF", dxf("0\nLINE\n11\n1\n")), data, error))
        << error.toStdString();
    EXPECT_EQ(data.lines.size(), 1);
}
