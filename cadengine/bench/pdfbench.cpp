// Writes a one-page PDF of a given number of stroked paths (lines,
// rectangles, circles, arcs and free curves, each its own path) with Qt's
// PDF writer and prints how long the engine takes to bring the page in.
//
//   cadengine_pdf_bench [PATHS ...] [--file PAGE.pdf]

#include "io/pdf/pdfimporter.h"
#include "io/pdf/pdfpagesource.h"
#include "processmemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace cadengine;

namespace {

// Picks the kind from i % 5 so the five kinds take turns (i = 7 gives 2, a circle), and draws it
// at a random corner inside 5500 by 3800 units with a size from 5 to 65, which keeps every shape
// on the A0 landscape sheet of 11890 by 8410 units.
void shape(QPainter &painter, int i, QRandomGenerator &random) {
    const double x = random.bounded(5500.0), y = random.bounded(3800.0);
    const double size = 5 + random.bounded(60.0);
    switch (i % 5) {
    case 0:
        painter.drawLine(QPointF(x, y), QPointF(x + size, y + size / 2));
        break;
    case 1:
        painter.drawRect(QRectF(x, y, size, size / 2));
        break;
    case 2:
        painter.drawEllipse(QPointF(x, y), size / 2, size / 2);
        break;
    case 3:
        // Qt takes arc angles in sixteenths of a degree, so this is a 120 degree arc starting at
        // 30 degrees.
        painter.drawArc(QRectF(x, y, size, size), 30 * 16, 120 * 16);
        break;
    default: {
        // One cubic from the box's top-left corner to its bottom-right corner; it is stroked as an
        // open curve.
        QPainterPath curve(QPointF(x, y));
        curve.cubicTo(x + size, y, x, y + size, x + size, y + size);
        painter.drawPath(curve);
    }
    }
}

// An A0 sheet at 0.1 mm a unit.
void writePage(const QString &path, int paths) {
    QPdfWriter writer(path);
    // 254 dots per inch is 10 dots per millimetre, so one painter unit is 0.1 mm on the page.
    writer.setResolution(254);
    writer.setPageSize(QPageSize(QPageSize::A0));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 3));
    // Seeded with the path count, so the same count gives the same page on every run and the
    // timings compare.
    QRandomGenerator random(paths);
    for (int i = 0; i < paths; ++i)
        shape(painter, i, random);
}

// Counts what poppler hands over, to tell its share of the time from ours.
class CountingSink : public PdfPageSink {
public:
    // Keeps no geometry and only counts, so its time is close to poppler's own work alone.
    void beginPage(QSizeF) override {}
    void path(const PdfPath &) override { ++paths; }
    void glyph(const PdfGlyph &) override { ++glyphs; }
    void image(const QRectF &) override {}
    int paths = 0;
    int glyphs = 0;
};

// Times the open and the read of page 1 together; a failed open is not reported and returns only
// the open's time.
qint64 popplerOnly(const QString &path) {
    QElapsedTimer timer;
    timer.start();
    PdfPageSource::Problem problem;
    CountingSink sink;
    const std::unique_ptr<PdfPageSource> source = PdfPageSource::open(path, problem);
    if (source)
        source->readPage(1, sink);
    return timer.elapsed();
}

void measure(const QString &path) {
    const qint64 poppler = popplerOnly(path);
    // The memory baseline is taken after the poppler-only pass, so the "held" figure counts only
    // what the import and its drawing add; the drawing is still alive when memory is read again.
    const long before = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    PdfImporter importer;
    QString error;
    Drawing drawing;
    // readPage runs only when open succeeded; either failure prints its message and no timings.
    if (!importer.open(path, error) || !importer.readPage(1, drawing, error)) {
        std::printf("%s\n", qPrintable(error));
        return;
    }
    const qint64 read = timer.elapsed();
    // The file size is in decimal megabytes, the memory growth in whole binary megabytes (kB /
    // 1024).
    std::printf("%-28s %6.1f MB  read %6lld ms (poppler alone %6lld ms)  %7d entities  +%ld MB held\n",
                qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size() / 1e6, read, poppler,
                drawing.entityCount(), (memoryKb("VmRSS:") - before) / 1024);
}

} // namespace

int main(int argc, char **argv) {
    // Set before QGuiApplication is built, so the PDF writer and fonts work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int file = args.indexOf(QStringLiteral("--file"));
    // With --file the existing page is measured and any other arguments are ignored.
    if (file >= 0 && file + 1 < args.size()) {
        measure(args.at(file + 1));
        return 0;
    }
    if (args.isEmpty())
        args << QStringLiteral("10000") << QStringLiteral("100000");
    QTemporaryDir dir;
    for (const QString &arg : args) {
        // An argument that is not a number gives 0, which writes an empty page.
        const int paths = arg.toInt();
        const QString path = dir.filePath(QStringLiteral("page-%1-paths.pdf").arg(paths));
        QElapsedTimer timer;
        timer.start();
        // writePage's painter ends when it returns, which finishes the file before measure opens
        // it.
        writePage(path, paths);
        std::printf("written %d paths in %lld ms\n", paths, timer.elapsed());
        measure(path);
    }
    return 0;
}
