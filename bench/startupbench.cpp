// Start-up of the built program to its window, measured from outside:
// runs starts in fresh profiles and prints median and minimum for the first
// start in a profile (the engine's data folder is still to be filled) and
// for a second start in the same profile.
//
//   startup_bench [--runs N] [--program PATH]
#include "programstart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Options {
    int runs = 20;
    QString program = QStringLiteral(VEXMOOR_APP_DIR "/vexmoor");
};

Options parse(const QStringList &arguments) {
    Options options;
    const int runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0 && runsAt + 1 < arguments.size())
        options.runs = std::max(1, arguments.at(runsAt + 1).toInt());
    const int programAt = arguments.indexOf(QStringLiteral("--program"));
    if (programAt > 0 && programAt + 1 < arguments.size())
        options.program = arguments.at(programAt + 1);
    return options;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void printRow(const char *name, const std::vector<double> &values) {
    std::printf("| %-34s | %5zu | %10.1f | %8.1f | %8.1f |\n", name, values.size(), median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    if (!QFileInfo(options.program).isExecutable()) {
        std::fprintf(stderr, "no program at %s\n", qPrintable(options.program));
        return 2;
    }
    // One start first, so that every measured start finds the libraries in the file cache.
    ProgramStart warmUp(options.program);
    if (warmUp.measure() < 0) {
        std::fprintf(stderr, "%s did not reach its window:\n%s\n", qPrintable(options.program),
                     warmUp.output().constData());
        return 1;
    }
    std::vector<double> first, second;
    for (int i = 0; i < options.runs; ++i) {
        ProgramStart start(options.program);
        const double cold = start.measure();
        const double warm = start.measure();
        if (cold < 0 || warm < 0) {
            std::fprintf(stderr, "run %d did not reach its window:\n%s\n", i + 1, start.output().constData());
            return 1;
        }
        first.push_back(cold);
        second.push_back(warm);
    }
    std::printf("| %-34s | %5s | %10s | %8s | %8s |\n", "start-up to the window (ms)", "runs", "median",
                "min", "max");
    std::printf("|%s|%s|%s|%s|%s|\n", "------------------------------------",
                "------:", "-----------:", "---------:", "---------:");
    printRow("first start, fresh profile", first);
    printRow("second start, engine data present", second);
    return 0;
}
