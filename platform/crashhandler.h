#pragma once

#include <ctime>
#include <string>

// What a crash report names, fixed when the handler is installed.
struct CrashInfo {
    std::string version;    // product version text, e.g. "2.0.0.5"
    int buildDate = 0;      // YYYYMMDD
    std::string dumpFolder; // created when missing; empty means the current folder
};

// Writes a text crash report when the process dies of SIGSEGV, SIGBUS, SIGILL,
// SIGFPE or SIGABRT, then lets the process end with that signal. Skipped while a
// debugger (or any other tracer) is attached.
class CrashHandler {
public:
    // Installs the handlers for the whole process; call first thing in main.
    static void install(const CrashInfo &info);

    // "v<version>-<build date>-YYYYMMDD-HHMMSS-<pid>-<tid>.dmp"
    static std::string dumpFileName(const char *version, int buildDate, const struct tm &local, long pid,
                                    long tid);

    // True while the process is traced (TracerPid in /proc/self/status is not 0).
    // Async-signal-safe.
    static bool debuggerAttached();
};
