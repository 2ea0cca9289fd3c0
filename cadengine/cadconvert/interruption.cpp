#include "interruption.h"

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
