// Generates DXF drawings of a given number of entities (lines, circles,
// arcs, bulged polylines, texts, block references) and prints how long the
// engine takes to read them, the memory it holds, and how long a frame at
// zoom extents, zoomed in and panned takes.
//
//   cadengine_bench [COUNT ...] [--file DRAWING.dxf]

#include "bench/benchdrawing.h"
#include "bench/processmemory.h"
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
    bool dashed = false;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--dashed"))
            dashed = true;
        else if (arguments[i] == QLatin1String("--file") && i + 1 < arguments.size())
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
        measure(writeBenchDrawing(dir.path(), count, dashed), QString::number(count) + (dashed ? "d" : ""));
    for (const QString &file : files)
        measure(file, QFileInfo(file).fileName());
    std::printf("(frame times in ms, fastest of 3, 1280 x 800; open = read + display list; %d threads)\n",
                QThread::idealThreadCount());
    return 0;
}
