/*
 * Keeps fixed-size, lock-free tables of child process targets and temporary file and folder pairs,
 * so that cleanUp can run inside a signal handler without allocating or locking. A process slot
 * holds 0 when free and is claimed and released by compare-and-swap. A path slot moves Free to
 * Filled to Ready through an atomic state, so the handler only touches slots whose strings are
 * fully written. installSignalHandlers hooks SIGINT, SIGTERM and SIGHUP once; onSignal cleans up,
 * restores the default action and re-raises.
 */
#include "io/dwg/childcleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <unistd.h>

namespace cadengine {

namespace {

// Zero marks a free slot.
std::atomic<pid_t> processes[ChildCleanup::capacity];

// A path slot is Free, being Filled by one thread, or Ready for the handler.
enum PathState { Free, Filled, Ready };

struct PathSlot {
    std::atomic<int> state{Free};
    char file[PATH_MAX];
    char folder[PATH_MAX];
};

PathSlot paths[ChildCleanup::capacity];

// errno is saved and restored so the interrupted thread sees it unchanged. The signal stays
// blocked while its handler runs, so the raised signal arrives with the default action once the
// handler returns.
void onSignal(int number) {
    const int saved = errno;
    ChildCleanup::cleanUp();
    // Ending by the signal itself tells the caller (a shell: 128 + number) how the program ended.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    raise(number);
    errno = saved;
}

// The path must fit with its terminating NUL: with PATH_MAX 4096, a size of 4095 fits and 4096
// does not.
bool copyPath(char *into, const QByteArray &path) {
    if (path.size() >= PATH_MAX)
        return false;
    std::memcpy(into, path.constData(), size_t(path.size()) + 1);
    return true;
}

} // namespace

bool ChildCleanup::addProcess(pid_t target) {
    for (std::atomic<pid_t> &slot : processes) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, target))
            return true;
    }
    return false;
}

void ChildCleanup::removeProcess(pid_t target) {
    for (std::atomic<pid_t> &slot : processes) {
        pid_t expected = target;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

// Claiming Free to Filled keeps other callers and the handler out while copying. If either path is
// too long, the slot is freed and -1 returned at once, without trying further slots.
int ChildCleanup::addPath(const QByteArray &file, const QByteArray &folder) {
    for (int i = 0; i < capacity; ++i) {
        int expected = Free;
        if (!paths[i].state.compare_exchange_strong(expected, Filled))
            continue;
        if (copyPath(paths[i].file, file) && copyPath(paths[i].folder, folder)) {
            paths[i].state = Ready;
            return i;
        }
        paths[i].state = Free;
        return -1;
    }
    return -1;
}

void ChildCleanup::removePath(int slot) {
    if (slot >= 0 && slot < capacity)
        paths[slot].state = Free;
}

// Process slots are swapped to 0 before kill, so a target is killed at most once even if cleanUp
// runs twice. A path slot is taken Ready to Filled, so two concurrent cleanUp calls never remove
// the same entry twice.
void ChildCleanup::cleanUp() {
    for (std::atomic<pid_t> &slot : processes) {
        const pid_t target = slot.exchange(0);
        if (target != 0)
            kill(target, SIGKILL);
    }
    for (PathSlot &slot : paths) {
        int expected = Ready;
        if (!slot.state.compare_exchange_strong(expected, Filled))
            continue;
        unlink(slot.file);
        rmdir(slot.folder);
        slot.state = Free;
    }
}

// A disposition that is ignored, custom or SA_SIGINFO is left alone. Masking all three signals
// during the handler keeps a second one from re-entering cleanUp partway through.
void ChildCleanup::installSignalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction current {};
            if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction handler {};
            handler.sa_handler = &onSignal;
            sigemptyset(&handler.sa_mask);
            for (const int other : {SIGINT, SIGTERM, SIGHUP})
                sigaddset(&handler.sa_mask, other);
            sigaction(number, &handler, nullptr);
        }
    });
}

} // namespace cadengine
