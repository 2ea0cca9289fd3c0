/*
 * Tests the PDF importer against PDFs drawn by the fixture. Before each test a two-page file,
 * shapes on page 1 and one line on page 2, is written into a fresh temporary directory. Pages are
 * then read back into Drawings whose model-space entities are compared with where the painter put
 * them, converted to page millimetres through onPage. Other tests write truncated, image-only,
 * blank, garbage, non-PDF, encrypted and rotated files, the last two through the qpdf command-line
 * tool, and check the errors or notes the importer gives. Page numbers start at 1.
 */
#include "io/pdf/pdfimporter.h"
#include "pdffixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace cadengine;
using pdffixture::onPage;

namespace {

// Half a painter unit (0.1 mm), so positions read back may drift by rounding in the PDF but not by
// a whole unit.
constexpr double near = 0.05; // mm

// Points match when their straight distance is under the tolerance; for example (10, 10) and
// (10.03, 10.03) are about 0.042 apart and match.
bool close(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < near;
}

// Scalars share the default; callers pass a wider one for angles (0.1 degree) and a narrower one
// for text size and rotation (0.01).
bool close(double a, double b, double tolerance = near) {
    return std::abs(a - b) < tolerance;
}

QFont font() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // 50 painter units of 0.1 mm make a 5 mm em; the straight-text row expects a height of 3.5 mm,
    // less than the em.
    font.setPixelSize(50); // an em of 5 mm
    return font;
}

// Every item drawn here must come in as exactly one entity, which the first test's table counts.
void shapes(QPainter &painter) {
    painter.drawLine(QPointF(100, 100), QPointF(600, 400));
    painter.drawEllipse(QPointF(1000, 1000), 200, 200);
    // Qt arc angles are in sixteenths of a degree: the arc starts at 30 degrees and sweeps 120, so
    // it should end at 150, centred on the rectangle's centre (1500, 1000) with radius 200 units,
    // which is 20 mm.
    painter.drawArc(QRectF(1300, 800, 400, 400), 30 * 16, 120 * 16);
    painter.drawRect(QRectF(200, 1500, 400, 300));
    // A 5-unit pen is 0.5 mm wide and not cosmetic, so it reaches the PDF as a filled outline; the
    // test still expects a Line with lineWeight 50 and a red true colour.
    painter.setPen(QPen(QColor(255, 0, 0), 5));
    painter.drawLine(QPointF(100, 2700), QPointF(900, 2700));
    painter.fillRect(QRectF(1200, 1500, 300, 200), QColor(0, 0, 255));
    // Back to the cosmetic pen, or the text would be drawn with the wide red one.
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(font());
    painter.drawText(QPointF(200, 2200), QStringLiteral("Hello CAD"));
    // The painter's y axis points down and the page's points up, so rotate(-30) here should come
    // in as a rotation of +30 degrees at (1000, 2500).
    painter.translate(1000, 2500);
    painter.rotate(-30);
    painter.drawText(QPointF(0, 0), QStringLiteral("Turned"));
}

void secondPage(QPainter &painter) {
    painter.drawLine(QPointF(500, 500), QPointF(500, 1500));
}

// A page with only an image (200 x 100 pixels stretched over 100 x 50 mm), no vector content.
void picture(QPainter &painter) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    painter.drawImage(QRectF(100, 100, 1000, 500), image);
}

// The model-space block is found by using modelSpace() as an index into blocks().
const QVector<Entity> &model(const Drawing &drawing) {
    return drawing.blocks()[drawing.modelSpace()].entities;
}

// A failed read records a test failure carrying the importer's message but still returns the
// (possibly empty) drawing.
Drawing readPage(const QString &path, int page) {
    Drawing drawing;
    QString error;
    EXPECT_TRUE(PdfImporter::read(path, page, drawing, error)) << error.toStdString();
    return drawing;
}

class PdfImporterTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test gets its own directory and a freshly
    // written file.
    void SetUp() override { pdffixture::write(m_path, {shapes, secondPage}); }

    QTemporaryDir m_dir;
    // Must stay declared after m_dir: members are initialised in declaration order, and this
    // initialiser calls m_dir.filePath.
    QString m_path = m_dir.filePath(QStringLiteral("shapes.pdf"));
};

} // namespace

// Each row must match exactly one entity and the total must equal the row count, so a missing
// shape and an extra one (a circle split into pieces, a stroke outline) both fail.
TEST_F(PdfImporterTest, BringsEachShapeInWhereThePageHasIt) {
    const Drawing drawing = readPage(m_path, 1);
    const struct {
        const char *name;
        std::function<bool(const Entity &)> matches;
    } table[] = {
        {"line",
         [](const Entity &e) {
             // The cosmetic black pen must come in with colour index 7.
             return e.kind == EntityKind::Line && close(e.points[0], onPage(100, 100)) &&
                    close(e.points[1], onPage(600, 400)) && e.color == 7;
         }},
        {"circle as a circle",
         [](const Entity &e) {
             return e.kind == EntityKind::Circle && close(e.points[0], onPage(1000, 1000)) &&
                    close(e.radius, 20);
         }},
        {"arc",
         [](const Entity &e) {
             return e.kind == EntityKind::Arc && close(e.points[0], onPage(1500, 1000)) &&
                    close(e.radius, 20) && close(e.start, 30, 0.1) && close(e.end, 150, 0.1);
         }},
        {"rectangle as a closed polyline",
         [](const Entity &e) {
             // Painter y 1800 becomes the page's smaller y after the flip, so the top-left is
             // onPage(200, 1800) = (20, 99.4) mm and the bottom-right onPage(600, 1500) = (60,
             // 129.4) mm; zero bulges mean four straight edges.
             return e.kind == EntityKind::Polyline && e.closed && e.points.size() == 4 &&
                    close(e.points.boundingRect().topLeft(), onPage(200, 1800)) &&
                    close(e.points.boundingRect().bottomRight(), onPage(600, 1500)) &&
                    e.bulges == QVector<double>(4, 0.0);
         }},
        {"red 0.5 mm line",
         [](const Entity &e) {
             return e.kind == EntityKind::Line && close(e.points[0], onPage(100, 2700)) &&
                    e.trueColor == 0xff0000 && e.lineWeight == 50;
         }},
        {"blue fill",
         [&](const Entity &e) {
             // fillRect draws without a pen, so only a solid fill reaches the page; it must land
             // on the layer named Fill, with its top-left at onPage(1200, 1700) = (120, 109.4) mm.
             return e.kind == EntityKind::Hatch && e.filled && e.trueColor == 0x0000ff &&
                    e.loops.size() == 1 && close(e.loops[0].boundingRect().topLeft(), onPage(1200, 1700)) &&
                    drawing.layers()[e.layer].name == QLatin1String("Fill");
         }},
        {"straight text",
         [&](const Entity &e) {
             return e.kind == EntityKind::Text && e.text == QLatin1String("Hello CAD") &&
                    close(e.points[0], onPage(200, 2200)) && close(e.rotation, 0, 0.01) &&
                    close(e.height, 3.5, 0.01) && drawing.layers()[e.layer].name == QLatin1String("Text");
         }},
        {"turned text",
         [](const Entity &e) {
             return e.kind == EntityKind::Text && e.text == QLatin1String("Turned") &&
                    close(e.points[0], onPage(1000, 2500)) && close(e.rotation, 30, 0.01);
         }},
    };
    for (const auto &row : table) {
        const auto found = std::count_if(model(drawing).begin(), model(drawing).end(), row.matches);
        EXPECT_EQ(found, 1) << row.name;
    }
    // QVector::size() returns int, hence the cast of std::size.
    EXPECT_EQ(model(drawing).size(), int(std::size(table)));
}

// Opens once, then reads pages by number on the same importer.
TEST_F(PdfImporterTest, EachPageIsADrawingInMillimetres) {
    PdfImporter importer;
    QString error;
    ASSERT_TRUE(importer.open(m_path, error));
    EXPECT_EQ(importer.pageCount(), 2);
    Drawing drawing;
    ASSERT_TRUE(importer.readPage(2, drawing, error)) << error.toStdString();
    ASSERT_EQ(model(drawing).size(), 1);
    EXPECT_TRUE(close(model(drawing)[0].points[0], onPage(500, 500)));
    EXPECT_TRUE(close(model(drawing)[0].points[1], onPage(500, 1500)));
    EXPECT_EQ(drawing.header.units, 4);
    // Extents span the whole letter page, 215.9 x 279.4 mm, not just the line.
    EXPECT_TRUE(close(drawing.header.extents.bottomRight(), QPointF(215.9, 279.4)));
    // An out-of-range page fails with a message naming both the asked page and the count.
    EXPECT_FALSE(importer.readPage(3, drawing, error));
    EXPECT_TRUE(error.contains(QLatin1String("has no page 3 (it has 2)"))) << error.toStdString();
}

// A page name is the absolute path plus " - page N", so it never names an existing file; isPdf
// accepts an upper-case .PDF but rejects such a name.
TEST_F(PdfImporterTest, PageNamesAreNoFilesPath) {
    const QString name = PdfImporter::pageName(m_path, 2);
    EXPECT_EQ(name, QFileInfo(m_path).absoluteFilePath() + QLatin1String(" - page 2"));
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_TRUE(PdfImporter::isPdf(QStringLiteral("/x/A.PDF")));
    EXPECT_FALSE(PdfImporter::isPdf(name));
}

TEST_F(PdfImporterTest, SaysWhyAFileOrPageCannotBeRead) {
    const QByteArray good = pdffixture::content(m_path);
    // The first third of a valid file keeps its header but loses its body, which must be reported
    // as damaged.
    const QString truncated = pdffixture::save(m_dir.filePath("truncated.pdf"), good.left(good.size() / 3));
    const QString scan = pdffixture::write(m_dir.filePath("scan.pdf"), {picture});
    const QString blank = pdffixture::write(m_dir.filePath("blank.pdf"), {[](QPainter &) {}});
    // A PDF header and end marker around bytes that form no PDF objects.
    const QString garbage = pdffixture::save(m_dir.filePath("garbage.pdf"),
                                             "%PDF-1.4\n" + QByteArray(3000, '\x9c') + "\n%%EOF\n");
    const QString notPdf = pdffixture::save(m_dir.filePath("note.pdf"), "just a note\n");
    const struct {
        QString path;
        QString message;
    } table[] = {
        {m_dir.filePath("none.pdf"), "there is no such file"},
        {notPdf, "is not a PDF file"},
        {garbage, "is damaged"},
        {truncated, "is damaged"},
        {scan, "page 1 of " + scan + " holds no vector content, only images"},
        {blank, "holds no vector content: it is empty"},
    };
    for (const auto &row : table) {
        Drawing drawing;
        QString error;
        // Every failing case must also leave the drawing without entities.
        EXPECT_FALSE(PdfImporter::read(row.path, 1, drawing, error)) << row.message.toStdString();
        EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
        EXPECT_EQ(drawing.entityCount(), 0) << row.message.toStdString();
    }
}

TEST_F(PdfImporterTest, AnEncryptedFileSaysSo) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // Fails rather than skips when qpdf is not on the PATH.
    ASSERT_FALSE(qpdf.isEmpty()) << "qpdf is missing: scripts/install-deps.sh installs it";
    const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
    QProcess process;
    process.start(qpdf, {"--encrypt", "user-secret", "owner-secret", "256", "--", m_path, locked});
    // Waits up to 30 seconds for qpdf to finish.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    Drawing drawing;
    QString error;
    EXPECT_FALSE(PdfImporter::read(locked, 1, drawing, error));
    EXPECT_TRUE(error.contains(QLatin1String("is encrypted"))) << error.toStdString();
}

// Page 1 is vector only, page 2 image only, page 3 both: the image-only page still yields an empty
// drawing with a note, so numbering stays aligned with the file's pages.
TEST_F(PdfImporterTest, ReadsEveryPageAndKeepsTheirNumbers) {
    const QString mixed = pdffixture::write(m_dir.filePath("mixed.pdf"), {
                                                                             secondPage,
                                                                             picture,
                                                                             [](QPainter &painter) {
                                                                                 picture(painter);
                                                                                 secondPage(painter);
                                                                             },
                                                                         });
    QVector<Drawing> drawings;
    QString error;
    ASSERT_TRUE(PdfImporter::readAll(mixed, drawings, error)) << error.toStdString();
    ASSERT_EQ(drawings.size(), 3);
    EXPECT_EQ(drawings[0].entityCount(), 1);
    EXPECT_EQ(drawings[1].entityCount(), 0);
    EXPECT_TRUE(drawings[1].notes.join(' ').contains("page 2 of " + mixed + " holds no vector content"));
    EXPECT_EQ(drawings[2].entityCount(), 1);
    // On a mixed page the image is counted in a note, not imported.
    EXPECT_TRUE(drawings[2].notes.join(' ').contains("images left out: 1"));

    const QString scans = pdffixture::write(m_dir.filePath("scans.pdf"), {picture, picture});
    // Cleared so the isEmpty check below covers only the second call.
    drawings.clear();
    EXPECT_FALSE(PdfImporter::readAll(scans, drawings, error));
    EXPECT_TRUE(drawings.isEmpty());
    // When no page yields content, the whole read fails, with the page count in the message.
    EXPECT_TRUE(error.contains("none of the 2 pages of " + scans + " can be brought in"))
        << error.toStdString();
}

TEST_F(PdfImporterTest, ARotatedPageComesInAsItIsViewed) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    ASSERT_FALSE(qpdf.isEmpty()) << "qpdf is missing: scripts/install-deps.sh installs it";
    const QString turned = m_dir.filePath(QStringLiteral("turned.pdf"));
    QProcess process;
    // Turns only page 2 a quarter clockwise.
    process.start(qpdf, {"--rotate=+90:2", m_path, turned});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const Drawing drawing = readPage(turned, 2);
    EXPECT_TRUE(close(drawing.header.extents.bottomRight(), QPointF(279.4, 215.9)));
    ASSERT_EQ(model(drawing).size(), 1);
    // Turned a quarter clockwise: the page's left edge is now its top.
    const QPointF from = onPage(500, 500), to = onPage(500, 1500);
    // Width and height swap to 279.4 x 215.9 and (x, y) maps to (y, 215.9 - x); for example from =
    // onPage(500, 500) = (50, 229.4) becomes (229.4, 165.9).
    EXPECT_TRUE(close(model(drawing)[0].points[0], QPointF(from.y(), 215.9 - from.x())));
    EXPECT_TRUE(close(model(drawing)[0].points[1], QPointF(to.y(), 215.9 - to.x())));
}
