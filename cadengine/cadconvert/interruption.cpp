#include "interruption.h"

#include "io/dwg/childcleanup.h"
#include "render/batchjob.h"

#include <atomic>
#include <csignal>

namespace cadengine {

namespace {

BatchJob *running = nullptr;
std::atomic<bool> signalled{false};

extern "C" void onSignal(int number) {
    signalled.store(true);
    // The job's cancel only sets an atomic flag, which a signal handler may do.
    if (running)
        running->cancel();
    // A DWG reader at work would hold the drawing at hand up to its time limit:
    // it goes now (kill and unlink only), and that drawing fails.
    ChildCleanup::cleanUp();
    std::signal(number, SIG_DFL);
}

} // namespace

void Interruption::cancelOnSignal(BatchJob *job) {
    running = job;
    const auto handler = job ? onSignal : SIG_DFL;
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

bool Interruption::happened() {
    return signalled.load();
}

} // namespace cadengine
