#pragma once

#include <functional>

namespace cadengine {

// Runs work on one thread that lasts as long as the process. Linux sends a
// child's PR_SET_PDEATHSIG signal when the *thread* that forked it ends, so
// readers forked from a short-lived worker thread would die with it.
class LastingThread {
public:
    // Blocks until work has run on the lasting thread.
    static void run(const std::function<void()> &work);
};

} // namespace cadengine
