// Installs the crash handler with the dump folder given, then dies as told:
// crashhelper <dump folder> segv|bus|ill|fpe|abort
#include "crashhandler.h"

#include <csignal>
#include <cstdlib>
#include <string>

// Out of line and exported (-rdynamic), so that its name shows in the dump's stack.
__attribute__((noinline)) void crashNow(const std::string &how) {
    if (how == "segv") {
        volatile int *volatile target = nullptr;
        *target = 1;
    } else if (how == "fpe") {
        volatile int one = 1, zero = 0;
        volatile int quotient = one / zero;
        (void)quotient;
    } else if (how == "ill") {
        __builtin_trap();
    } else if (how == "bus") {
        raise(SIGBUS);
    }
    // Called through a pointer: after a known noreturn call the return address
    // would already lie in the next function.
    void (*volatile stop)() = abort;
    stop();
}

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    CrashHandler::install({"2.0.0.5", 20261212, argv[1]});
    crashNow(argv[2]);
    return 0;
}
