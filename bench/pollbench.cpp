// One cycle of the two-second drawing-list poll: the request to the engine,
// reading the reply, and for each drawing not seen before a history write.
#include "benchwindow.h"
#include "drawingfolder.h"
#include "historyfolder.h"
#include "qhistory.h"
#include "qmainwidget.h"

namespace {
// The stand-in's request log is cut this often; its copies stay negligible.
constexpr int logLength = 16;

void BM_PollCycleKnown(benchmark::State &state) {
    HistoryFolder history(0);
    DrawingFolder drawings;
    const auto window = openWindow(state);
    if (!window)
        return;
    answerDrawingList(*window, drawings.replace(static_cast<int>(state.range(0))));
    window->onFilesChanged(); // every drawing is seen once before timing
    const int recorded = history.rows();
    int polls = 0;
    for (auto _ : state) {
        window->onFilesChanged();
        if (++polls % logLength == 0)
            forgetRequests(*window);
    }
    if (recorded != state.range(0) || history.rows() != recorded)
        state.SkipWithError("known drawings were recorded again, or new ones never");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PollCycleNew(benchmark::State &state) {
    HistoryFolder history(0);
    DrawingFolder drawings;
    const auto window = openWindow(state);
    if (!window)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        answerDrawingList(*window, drawings.replace(static_cast<int>(state.range(0))));
        forgetRequests(*window);
        // Each cycle writes into an empty store, however many ran before.
        QHistory::instance()->clearFiles();
        state.ResumeTiming();
        window->onFilesChanged();
    }
    if (history.rows() != state.range(0))
        state.SkipWithError("the drawings were not recorded");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_PollCycleKnown)
    ->ArgName("drawings")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_PollCycleNew)
    ->ArgName("drawings")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
