// Generates DXF drawings of a given number of entities (lines, circles,
// arcs, bulged polylines, texts, block references) and prints how long the
// engine takes to read them, the memory it holds, and how long a frame at
// zoom extents, zoomed in and panned takes.
//
//   cadengine_bench [COUNT ...] [--file DRAWING.dxf]

#include "io/dxfreader.h"
#include "processmemory.h"
#include "ui/drawingviewcanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace cadengine;

namespace {

void entity(QTextStream &out, int i, QRandomGenerator &random) {
    const double x = random.bounded(10000.0), y = random.bounded(10000.0);
    const QString layer = QStringLiteral("L%1").arg(i % 10);
    switch (i % 10) {
    case 0:
    case 1:
    case 2:
        out << "0\nLINE\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n11\n"
            << x + random.bounded(40.0) << "\n21\n"
            << y + random.bounded(40.0) << "\n";
        break;
    case 3:
        out << "0\nCIRCLE\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n40\n"
            << 1 + random.bounded(10.0) << "\n";
        break;
    case 4:
        out << "0\nARC\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n40\n5\n50\n30\n51\n200\n";
        break;
    case 5:
    case 6:
        out << "0\nLWPOLYLINE\n8\n"
            << layer << "\n90\n4\n70\n1\n10\n"
            << x << "\n20\n"
            << y << "\n10\n"
            << x + 10 << "\n20\n"
            << y << "\n42\n0.4\n10\n"
            << x + 10 << "\n20\n"
            << y + 8 << "\n10\n"
            << x << "\n20\n"
            << y + 8 << "\n";
        break;
    case 7:
        out << "0\nTEXT\n8\n"
            << layer << "\n10\n"
            << x << "\n20\n"
            << y << "\n40\n2.5\n1\nPart " << i << "\n";
        break;
    default:
        out << "0\nINSERT\n8\n"
            << layer << "\n2\nMARK\n10\n"
            << x << "\n20\n"
            << y << "\n50\n"
            << (i % 360) << "\n41\n2\n42\n2\n";
        break;
    }
}

QString generate(const QTemporaryDir &dir, int count) {
    const QString path = dir.filePath(QStringLiteral("bench%1.dxf").arg(count));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < 10; ++i)
        out << "0\nLAYER\n2\nL" << i << "\n70\n0\n62\n" << i + 1 << "\n6\nCONTINUOUS\n";
    out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMARK\n70\n0\n10\n0\n20\n0\n"
        << "0\nLINE\n8\n0\n10\n-2\n20\n0\n11\n2\n21\n0\n0\nLINE\n8\n0\n10\n0\n20\n-2\n11\n0\n21\n2\n"
        << "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1.5\n0\nENDBLK\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nENTITIES\n";
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i)
        entity(out, i, random);
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

// Milliseconds of the fastest of a few frames: drawn from scratch, or after
// a pan of a few pixels (which draws only what comes into view).
double frame(DrawingViewCanvas &canvas, QImage &image, bool pan = false) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        if (pan)
            canvas.panBy(QPointF(7, -5));
        else
            canvas.redraw();
        QElapsedTimer timer;
        timer.start();
        canvas.render(&image);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void measure(const QString &path, const QString &label) {
    const long before = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    Drawing drawing;
    QString error;
    if (!DxfReader::read(path, drawing, error)) {
        std::printf("%s: %s\n", qPrintable(label), qPrintable(error));
        return;
    }
    const double readMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    DrawingViewCanvas canvas(drawing);
    canvas.resize(1280, 800);
    canvas.zoomExtents();
    const double listMs = timer.nsecsElapsed() / 1e6;
    const long held = memoryKb("VmRSS:") - before;

    QImage image(canvas.size(), QImage::Format_RGB32);
    const double extentsMs = frame(canvas, image);
    canvas.zoomAt(QPointF(640, 400), 10.0);
    const double zoomedMs = frame(canvas, image);
    canvas.zoomAt(QPointF(640, 400), 0.1);
    frame(canvas, image);
    const double pannedMs = frame(canvas, image, true);
    std::printf("%-12s %9d %9.0f %9.0f %9.0f %9ld %9.1f %9.1f %9.1f\n", qPrintable(label),
                drawing.entityCount(), readMs, listMs, readMs + listMs, held / 1024, extentsMs, zoomedMs,
                pannedMs);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files;
    QList<int> counts;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--file") && i + 1 < arguments.size())
            files << arguments[++i];
        else if (arguments[i].toInt() > 0)
            counts << arguments[i].toInt();
    }
    if (counts.isEmpty() && files.isEmpty())
        counts = {10000, 100000, 1000000};
    std::printf("%-12s %9s %9s %9s %9s %9s %9s %9s %9s\n", "drawing", "entities", "read ms", "list ms",
                "open ms", "RSS MB", "extents", "zoomed", "panned");
    QTemporaryDir dir;
    for (const int count : counts)
        measure(generate(dir, count), QString::number(count));
    for (const QString &file : files)
        measure(file, QFileInfo(file).fileName());
    std::printf("(frame times in ms, fastest of 3, 1280 x 800; open = read + display list; %d threads)\n",
                QThread::idealThreadCount());
    return 0;
}
