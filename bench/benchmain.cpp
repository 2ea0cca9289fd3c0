// The main of the window benchmarks: one QApplication, headless, in a
// temporary profile, with the stand-in engine control.
#include "headlessprofile.h"
#include "resources.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns on every window it cannot raise; the
// benchmark table stays readable without that.
static void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

int main(int argc, char **argv) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return 2;
    useHeadlessProfile(profile.path());
    // The real engine would measure itself; the stand-in answers at once.
    qputenv("VEXMOOR_CONTROL_PATH", VEXMOOR_FAKE_CONTROLS_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    previousHandler = qInstallMessageHandler(dropPlatformNotes);
    QApplication app(argc, argv);
    initResources();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
