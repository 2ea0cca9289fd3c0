// Style sheets scaled to the screen: the main window's sheet read from the
// resources and scaled, and scaling alone, at 100 % and 150 %.
#include "uihelper.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {
const QString mainSheet = QStringLiteral(":/qss/main.css");

float factorOf(const benchmark::State &state) {
    return static_cast<float>(state.range(0)) / 100.0f;
}

void BM_ReadStyleSheet(benchmark::State &state) {
    setScaleFactor(factorOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(readStyleSheet(mainSheet));
    setScaleFactor(1.0f);
}

void BM_ScaledStyleSheet(benchmark::State &state) {
    QFile file(mainSheet);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("main.css is not in the resources");
        return;
    }
    const QString sheet = QString::fromUtf8(file.readAll());
    setScaleFactor(factorOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(scaledStyleSheet(sheet));
    setScaleFactor(1.0f);
}
} // namespace

BENCHMARK(BM_ReadStyleSheet)->ArgName("percent")->Arg(100)->Arg(150)->UseRealTime();
BENCHMARK(BM_ScaledStyleSheet)->ArgName("percent")->Arg(100)->Arg(150)->UseRealTime();
