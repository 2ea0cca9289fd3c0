#pragma once

#include <QByteArray>
#include <sys/types.h>

namespace cadengine {

// What must not outlive the engine's process: reader processes and the
// temporary files they write. Kept where a signal handler can reach it
// without allocating or locking, so that SIGINT, SIGTERM and SIGHUP end the
// readers and remove the files before the process ends by that signal.
class ChildCleanup {
public:
    static constexpr int capacity = 64;

    // target as for kill(2): a process id, or minus a process group's id. False when full.
    static bool addProcess(pid_t target);
    static void removeProcess(pid_t target);
    // A temporary file and the private folder holding it; the slot for removePath, or -1.
    static int addPath(const QByteArray &file, const QByteArray &folder);
    static void removePath(int slot);

    // Installs the handlers for SIGINT, SIGTERM and SIGHUP, once, where the
    // process still has the default action: a host's own handlers are kept.
    static void installSignalHandlers();
    // Kills what is registered and removes the files; async-signal-safe.
    static void cleanUp();
};

} // namespace cadengine
