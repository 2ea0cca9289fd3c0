// Reads drawings of 100,000 and 1,000,000 entities with the lossless
// document reader and Debian's python3-ezdxf, each in a process of its own
// so that memory figures are the reader's alone; prints time and memory.
// (The figures of the former dxflib reader in docs/performance.md were
// recorded before it was removed.)
//
//   cadengine_document_bench [COUNT ...] [--file DRAWING.dxf]

#include "bench/benchdrawing.h"
#include "bench/processmemory.h"
#include "caddocument.h"
#include "dxfdocumentreader.h"
#include "dxfdocumentwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace cadengine;

namespace {

// One reader in this process: "ms records heldMB peakMB [writeMs]" on stdout.
int measure(const QString &reader, const QString &path) {
    const long before = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    CadDocument document;
    const DxfReadResult result = DxfDocumentReader::readFile(path.toStdString(), document);
    if (!result.ok)
        return std::printf("error %s\n", result.error.c_str()), 1;
    const double readMs = timer.nsecsElapsed() / 1e6;
    const long held = (memoryKb("VmRSS:") - before) / 1024, peak = memoryKb("VmHWM:") / 1024;
    timer.restart();
    // Written again in its own version; "--r12" writes R12 beside it, which ezdxf can read too.
    const DxfWriteResult written = DxfDocumentWriter::write(
        document, (path + (reader == QLatin1String("--r12") ? ".r12.dxf" : ".out.dxf")).toStdString(),
        reader == QLatin1String("--r12") ? "R12" : "");
    std::printf("%.0f %zu %ld %ld %.0f\n", readMs, document.recordCount(), held, peak,
                written.ok ? timer.nsecsElapsed() / 1e6 : -1.0);
    return 0;
}

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (out.isEmpty())
        std::fprintf(stderr, "%s\n", process.readAllStandardError().right(600).constData());
    return out;
}

// The recovering reader: the bench drawing says 2000 but writes its entities the R12 way.
const char *ezdxfScript = "import ezdxf, resource, sys, time\n"
                          "from ezdxf import recover\n"
                          "t = time.perf_counter()\n"
                          "doc, auditor = recover.readfile(sys.argv[1])\n"
                          "ms = (time.perf_counter() - t) * 1000\n"
                          "peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss // 1024\n"
                          "print(f'{ms:.0f} {len(doc.modelspace())} - {peak}')\n";

void compare(const QString &self, const QString &path, const QString &label) {
    const QStringList fresh = run(self, {"--new", path}).split(' ');
    const QStringList ezdxf = run("/usr/bin/python3", {"-c", ezdxfScript, path}).split(' ');
    auto line = [&](const char *reader, const QStringList &figures) {
        std::printf("%-12s %-16s %9s %10s %9s %9s %9s\n", qPrintable(label), reader,
                    qPrintable(figures.value(0)), qPrintable(figures.value(1)), qPrintable(figures.value(2)),
                    qPrintable(figures.value(3)), qPrintable(figures.value(4, "-")));
    };
    line("document", fresh);
    line("python3-ezdxf", ezdxf);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && (arguments[0] == "--new" || arguments[0] == "--r12"))
        return measure(arguments[0], arguments[1]);
    QStringList files;
    QList<int> counts;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--file") && i + 1 < arguments.size())
            files << arguments[++i];
        else if (arguments[i].toInt() > 0)
            counts << arguments[i].toInt();
    }
    if (counts.isEmpty() && files.isEmpty())
        counts = {100000, 1000000};
    std::printf("%-12s %-16s %9s %10s %9s %9s %9s\n", "drawing", "reader", "read ms", "records", "held MB",
                "peak MB", "write ms");
    QTemporaryDir dir;
    for (const int count : counts) {
        const QString path = writeBenchDrawing(dir.path(), count);
        compare(app.applicationFilePath(), path, QString::number(count));
        // The bench drawing writes its entities the R12 way under a 2000 header, which ezdxf refuses;
        // the same drawing written as R12 is read by both.
        run(app.applicationFilePath(), {"--r12", path});
        compare(app.applicationFilePath(), path + ".r12.dxf", QString::number(count) + " R12");
    }
    for (const QString &file : files)
        compare(app.applicationFilePath(), file, QFileInfo(file).fileName());
    std::printf(
        "(records: entities for the old reader and ezdxf, all records for the document; %d threads)\n",
        QThread::idealThreadCount());
    return 0;
}
