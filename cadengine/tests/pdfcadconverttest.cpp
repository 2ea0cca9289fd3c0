/*
 * Runs the cadconvert executable as a child process on PDFs drawn with pdffixture, then reads the
 * DXF files it writes with DxfReader. One PDF holds vectors, the other only a raster image. onPage
 * maps the coordinates the painter drew with into the coordinates expected in the DXF, so the
 * checks compare against what was drawn.
 */
#include "io/dxfreader.h"
#include "pdffixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace cadengine;
using pdffixture::onPage;

namespace {

// code stays -1 when the run times out or does not exit normally, which keeps it apart from any
// real exit code.
struct Outcome {
    int code = -1;
    QString output;
};

Outcome cadconvert(const QStringList &arguments) {
    QProcess process;
    // Merging channels puts both stdout and stderr into the failure messages and the text checks.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(CADCONVERT_FILE), arguments);
    Outcome run;
    // Waits up to 60 seconds; output is read even after a timeout or a crash.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

bool close(QPointF a, QPointF b) {
    // The tolerance is 0.05 in drawing units.
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 0.05;
}

// Returns the first entity of that kind in model space, or null if there is none.
const Entity *find(const Drawing &drawing, EntityKind kind) {
    for (const Entity &entity : drawing.blocks()[drawing.modelSpace()].entities) {
        if (entity.kind == kind)
            return &entity;
    }
    return nullptr;
}

} // namespace

TEST(PdfCadconvert, EachPageBecomesADxfThatReadsBack) {
    QTemporaryDir dir;
    const QString pdf = pdffixture::write(dir.filePath("plan.pdf"),
                                          {
                                              [](QPainter &painter) {
                                                  painter.drawEllipse(QPointF(1000, 1000), 200, 200);
                                                  QFont font("DejaVu Sans");
                                                  font.setPixelSize(50);
                                                  painter.setFont(font);
                                                  painter.translate(300, 2000);
                                                  // The painter turns by -45 degrees, and the DXF text
                                                  // below is expected at +45.
                                                  painter.rotate(-45);
                                                  painter.drawText(0, 0, "Level 2");
                                              },
                                              [](QPainter &painter) { painter.drawLine(0, 0, 800, 0); },
                                          });
    const Outcome run = cadconvert({"--to", "dxf", "-o", dir.filePath("out"), pdf});
    ASSERT_EQ(run.code, 0) << run.output.toStdString();
    const QStringList written = QDir(dir.filePath("out")).entryList({"*.dxf"}, QDir::Files, QDir::Name);
    // Each page of plan.pdf becomes plan-page<n>.dxf, numbered from 1.
    ASSERT_EQ(written, QStringList({"plan-page1.dxf", "plan-page2.dxf"})) << run.output.toStdString();

    Drawing first, second;
    QString error;
    ASSERT_TRUE(DxfReader::read(dir.filePath("out/plan-page1.dxf"), first, error)) << error.toStdString();
    ASSERT_TRUE(DxfReader::read(dir.filePath("out/plan-page2.dxf"), second, error)) << error.toStdString();
    const Entity *circle = find(first, EntityKind::Circle);
    ASSERT_TRUE(circle);
    EXPECT_TRUE(close(circle->points[0], onPage(1000, 1000)));
    // A painter radius of 200 is expected back as 20, the same factor onPage applies to the
    // centre.
    EXPECT_NEAR(circle->radius, 20, 0.05);
    const Entity *text = find(first, EntityKind::Text);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Level 2");
    EXPECT_NEAR(text->rotation, 45, 0.01);
    EXPECT_TRUE(close(text->points[0], onPage(300, 2000)));
    const Entity *line = find(second, EntityKind::Line);
    ASSERT_TRUE(line);
    EXPECT_TRUE(close(line->points[1], onPage(800, 0)));
}

// A page holding only a raster image gives exit code 1, names its reason, and leaves no DXF
// behind.
TEST(PdfCadconvert, APageWithoutVectorsFailsWithItsReason) {
    QTemporaryDir dir;
    const QString scan = pdffixture::write(dir.filePath("scan.pdf"), {[](QPainter &painter) {
                                               QImage image(40, 40, QImage::Format_RGB32);
                                               image.fill(Qt::gray);
                                               painter.drawImage(QRectF(0, 0, 400, 400), image);
                                           }});
    const Outcome run = cadconvert({"--to", "dxf", "-o", dir.filePath("out"), scan});
    EXPECT_EQ(run.code, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("holds no vector content")) << run.output.toStdString();
    EXPECT_TRUE(QDir(dir.filePath("out")).entryList({"*.dxf"}).isEmpty());
}
