// The history store as the window uses it: recording an opened drawing,
// and the home page's query for the ten most recent.
#include "benchwindow.h"
#include "drawingfolder.h"
#include "historyfolder.h"
#include "qhistory.h"
#include "qmainwidget.h"

#include <algorithm>

namespace {
// Passes only when the path is the newest row and the table grew by exactly one, for example from
// 100 rows to 101.
void checkRecorded(benchmark::State &state, HistoryFolder &history, const QString &path) {
    if (history.newest() != path || history.rows() != state.range(0) + 1)
        state.SkipWithError("the drawing was not recorded");
}

// Times recording a drawing the store does not hold yet.
void BM_RecordHistoryNew(benchmark::State &state) {
    HistoryFolder history(static_cast<int>(state.range(0)));
    DrawingFolder drawings;
    const QString path = drawings.replace(1).first();
    const auto window = openWindow(state);
    if (!window)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, so each timed record is an insert of a new row.
        QHistory::instance()->removeFile(path.toStdWString());
        state.ResumeTiming();
        window->recordHistory(path);
    }
    checkRecorded(state, history, path);
}

// Times recording a drawing the store already holds.
void BM_RecordHistoryKnown(benchmark::State &state) {
    HistoryFolder history(static_cast<int>(state.range(0)));
    DrawingFolder drawings;
    const QString path = drawings.replace(1).first();
    const auto window = openWindow(state);
    if (!window)
        return;
    // The newest row: the lookup, without an index, reads the whole table.
    window->recordHistory(path);
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, so each timed record really changes the row's time.
        history.backdate(path);
        state.ResumeTiming();
        window->recordHistory(path);
    }
    checkRecorded(state, history, path);
}

// Times the query alone on a store of the given size.
void BM_QueryFiles(benchmark::State &state) {
    HistoryFolder history(static_cast<int>(state.range(0)));
    QHistory &store = *QHistory::instance();
    std::size_t listed = 0;
    for (auto _ : state)
        listed = store.queryFiles().size();
    // The query lists at most ten, so 10, 100 and 10000 rows all expect 10.
    if (listed != std::min<std::size_t>(10, state.range(0)))
        state.SkipWithError("the query listed the wrong number of drawings");
}
} // namespace

// Wall-clock time, so waits on the database file are counted.
BENCHMARK(BM_RecordHistoryNew)
    ->ArgName("rows")
    ->Arg(0)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_RecordHistoryKnown)
    ->ArgName("rows")
    ->Arg(0)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_QueryFiles)
    ->ArgName("rows")
    ->Arg(10)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
