#pragma once

namespace cadengine {

class BatchJob;

// Ctrl-C (or SIGTERM) during a run cancels the job: the files at hand are
// finished, no more are started, and the run ends normally with its summary
// and report. A second signal ends the program at once.
class Interruption {
public:
    // Null gives the signals back their default.
    static void cancelOnSignal(BatchJob *job);
    static bool happened();
};

} // namespace cadengine
