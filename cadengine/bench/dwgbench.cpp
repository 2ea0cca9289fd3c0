// Figures for a person, not a test: how long the engine's loader (the path
// the GUI and the batch tools take) needs to open each DWG sample, with one
// reader process per drawing (CADENGINE_DWG_READER=per-file, as before the
// pool) and with the session's reader kept running, side by side; then a
// batch of 100 small drawings both ways.
//
//   cadengine_dwg_bench SAMPLE_FOLDER [RUNS]

#include "io/drawingloader.h"
#include "io/dwg/dwgreaderpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace cadengine;

namespace {

double openMs(const QString &path, const char *mode) {
    qputenv("CADENGINE_DWG_READER", mode);
    QElapsedTimer timer;
    timer.start();
    const LoadedDrawings loaded = DrawingLoader::load(path);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
        std::exit(1);
    }
    return ms;
}

double median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double batchMs(const QStringList &files, const char *mode) {
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : files)
        openMs(file, mode);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: cadengine_dwg_bench SAMPLE_FOLDER [RUNS]\n");
        return 2;
    }
    const QDir samples(QString::fromLocal8Bit(argv[1]));
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 3;
    const QString small = samples.filePath(QStringLiteral("sample_2018.dwg"));

    std::printf("first open with the pool (starts the reader): %.0f ms\n", openMs(small, "pool"));
    std::printf("| drawing | size | per-file process | kept reader |\n|---|---|---|---|\n");
    for (const QString &name : samples.entryList({QStringLiteral("*.dwg")}, QDir::Files)) {
        const QString path = samples.filePath(name);
        QVector<double> perFile, pooled;
        for (int i = 0; i < runs; ++i) {
            perFile << openMs(path, "per-file");
            pooled << openMs(path, "pool");
        }
        std::printf("| `%s` | %lld KB | %.0f ms | %.0f ms |\n", qPrintable(name),
                    QFileInfo(path).size() / 1024, median(perFile), median(pooled));
    }

    QTemporaryDir folder;
    QStringList batch;
    for (int i = 0; i < 100; ++i) {
        const QString copy = folder.filePath(QStringLiteral("drawing%1.dwg").arg(i));
        QFile::copy(small, copy);
        batch << copy;
    }
    DwgReaderPool::shared().stopIdle(); // the batch pays its reader's start, as a new session would
    const double one = openMs(small, "pool");
    DwgReaderPool::shared().stopIdle();
    const double pooled = batchMs(batch, "pool");
    const double perFile = batchMs(batch, "per-file");
    std::printf("\nbatch of 100 x sample_2018.dwg: per-file %.1f s, kept reader %.1f s "
                "(one open with reader start %.0f ms; batch = %.1f x one)\n",
                perFile / 1000, pooled / 1000, one, pooled / one);
    return 0;
}
