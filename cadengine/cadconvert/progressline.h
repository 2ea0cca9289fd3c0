#pragma once

#include "render/progressestimate.h"

#include <QElapsedTimer>
#include <cstdio>

namespace cadengine {

// The count, rate and time left of a run, as one line rewritten in place on
// standard error while that is a terminal; where it is not (a log file, a
// pipe, a job runner) nothing of it is written, so those get only the
// per-file lines.
class ProgressLine {
public:
    ProgressLine();
    bool enabled() const { return m_enabled; }

    void start(int total);
    void update(int finished);
    // A line of the run's own, on stream, with the progress line out of its way.
    void print(FILE *stream, const QString &line);
    // Takes the progress line away.
    void finish();

private:
    void draw();
    void erase();

    bool m_enabled;
    bool m_outputShared; // standard output goes to the same terminal
    bool m_shown = false;
    ProgressEstimate m_estimate;
    QElapsedTimer m_lastDrawn;
};

} // namespace cadengine
