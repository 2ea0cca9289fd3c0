/*
 * Installs one handler for five fatal signals that writes a text report (header, registers, stack
 * and memory map) and then re-raises the signal so the process ends with it. The report file is
 * named from the version, build date, local time, pid and thread id. install copies everything the
 * handler reads into the static Prepared block and sets up an alternate stack before it registers
 * the handlers. During a crash, text is built only in fixed buffers through Text and written with
 * raw system calls. dumpFileName uses the same name formatter outside a crash.
 */
#include "crashhandler.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// Inside the signal handler only async-signal-safe calls run (open, read, write,
// close, clock_gettime, getpid, syscall, raise, strlen, strstr); backtrace() joins them
// because install() calls it once, so libgcc_s is already loaded. Everything the
// handler needs is prepared at install time, and text is formatted by hand here
// because printf may allocate or lock.

namespace {

// The name buffer's size; if the version text is too long, the name is cut off at this size.
constexpr size_t nameSize = 260; // the dump name's buffer, terminating zero included

// Filled once by install and only read by the handler, so building the report needs no allocation
// or locale calls.
struct Prepared {
    char version[64];
    int buildDate;
    char folder[PATH_MAX];
    long utcOffset; // seconds east of UTC
};
Prepared prepared;

// Big enough for the unwinder and the handler's buffers, also on a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// Both the handler's blocked mask and the registration loop go through this list, so an entry
// added here is covered by both.
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// A bounded string builder over a caller's buffer: length stays below capacity, and data is
// zero-terminated after every append.
struct Text {
    char *data;
    size_t capacity; // terminating zero included
    size_t length;
};

struct CivilTime {
    long year;
    int month, day, hour, minute, second;
};

// Copies until the part ends or only the terminator's slot is left, and silently drops the rest;
// capacity must be at least 1.
void append(Text &text, const char *part) {
    while (*part && text.length + 1 < text.capacity)
        text.data[text.length++] = *part++;
    text.data[text.length] = '\0';
}

void appendDecimal(Text &text, long value, int width = 0) {
    char digits[24];
    int count = 0;
    // The negation is done in unsigned arithmetic so that LONG_MIN also gets its correct
    // magnitude.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : value;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) {
        append(text, "-");
        // The width includes the minus sign: -5 with width 3 gives one digit, one pad zero and the
        // sign, which is "-05".
        --width;
    }
    for (int i = count; i < width; ++i)
        append(text, "0");
    while (count > 0) {
        const char digit[2] = {digits[--count], '\0'};
        append(text, digit);
    }
}

void appendHex(Text &text, unsigned long value) {
    static const char hexDigits[] = "0123456789abcdef";
    // Always prints 16 digits with leading zeros, so 255 becomes 0x00000000000000ff and the
    // columns line up.
    char out[19] = "0x";
    for (int i = 0; i < 16; ++i)
        out[2 + i] = hexDigits[(value >> (60 - 4 * i)) & 0xf];
    out[18] = '\0';
    append(text, out);
}

// Fields are joined with "-", and each date and clock part is zero-padded to a fixed width with no
// separators inside it.
void appendName(Text &text, const char *version, long buildDate, const CivilTime &time, long pid, long tid) {
    append(text, "v");
    append(text, version);
    append(text, "-");
    appendDecimal(text, buildDate);
    append(text, "-");
    appendDecimal(text, time.year, 4);
    appendDecimal(text, time.month, 2);
    appendDecimal(text, time.day, 2);
    append(text, "-");
    appendDecimal(text, time.hour, 2);
    appendDecimal(text, time.minute, 2);
    appendDecimal(text, time.second, 2);
    append(text, "-");
    appendDecimal(text, pid);
    append(text, "-");
    appendDecimal(text, tid);
    append(text, ".dmp");
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilTime civilFromSeconds(long long seconds) {
    // Splits the time into whole days and seconds of the day, and moves a negative remainder into
    // the previous day: -1 second becomes day -1 with 86399 seconds.
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are counted from March, so February comes last in the shifted year. Tracing -1 second
    // gives dayOfYear 305 and shiftedMonth 9, so day 31, month 12, year 1969, and 23:59:59.
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilTime time{};
    time.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    time.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // Shifted months 10 and 11 are January and February, which belong to the next calendar year,
    // so one is added.
    time.year = static_cast<long>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

// localtime_r may take the time-zone lock and read files, so the crash time is
// the clock plus the UTC offset taken at install, converted by arithmetic; a
// daylight-saving switch after start-up shifts it by that hour.
CivilTime localNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return civilFromSeconds(static_cast<long long>(now.tv_sec) + prepared.utcOffset);
}

void writeAll(int fd, const char *data, size_t size) {
    // Keeps writing after partial writes and retries on EINTR; an error or a zero-byte write
    // abandons the rest without reporting it.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char *text) {
    writeAll(fd, text, strlen(text));
}

const char *signalName(int signo) {
    switch (signo) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void appendTime(Text &text, const CivilTime &time) {
    appendDecimal(text, time.year, 4);
    append(text, "-");
    appendDecimal(text, time.month, 2);
    append(text, "-");
    appendDecimal(text, time.day, 2);
    append(text, " ");
    appendDecimal(text, time.hour, 2);
    append(text, ":");
    appendDecimal(text, time.minute, 2);
    append(text, ":");
    appendDecimal(text, time.second, 2);
    // The offset's sign and size are written separately, so -16200 seconds prints " UTC-04:30".
    append(text, prepared.utcOffset < 0 ? " UTC-" : " UTC+");
    const long offset = prepared.utcOffset < 0 ? -prepared.utcOffset : prepared.utcOffset;
    appendDecimal(text, offset / 3600, 2);
    append(text, ":");
    appendDecimal(text, offset / 60 % 60, 2);
}

void writeHeader(int fd, int signo, const siginfo_t *info, const CivilTime &time, long pid, long tid) {
    char buffer[1024];
    // The whole header goes out in one write from this stack buffer; if the buffer fills, append
    // truncates instead of overrunning.
    Text text{buffer, sizeof buffer, 0};
    append(text, "crash report\nversion: ");
    append(text, prepared.version);
    append(text, "\nbuild date: ");
    appendDecimal(text, prepared.buildDate);
    append(text, "\ntime: ");
    appendTime(text, time);
    append(text, "\npid: ");
    appendDecimal(text, pid);
    append(text, "\ntid: ");
    appendDecimal(text, tid);
    append(text, "\nsignal: ");
    append(text, signalName(signo));
    append(text, " (");
    appendDecimal(text, signo);
    append(text, ")\ncode: ");
    appendDecimal(text, info->si_code);
    append(text, "\nfault address: ");
    appendHex(text, reinterpret_cast<unsigned long>(info->si_addr));
    append(text, "\n");
    writeAll(fd, text.data, text.length);
}

#ifdef __x86_64__
// In the order of glibc's REG_* indexes.
const char *const registerNames[] = {"r8",  "r9",  "r10",    "r11", "r12",    "r13",     "r14", "r15",
                                     "rdi", "rsi", "rbp",    "rbx", "rdx",    "rax",     "rcx", "rsp",
                                     "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
// Checks at compile time that the name table and the context's register array have the same
// length, so the loop below stays inside both.
static_assert(sizeof registerNames / sizeof *registerNames == NGREG, "one name per register");
#endif

void writeRegisters(int fd, const void *context) {
#ifdef __x86_64__
    const auto *machine = &static_cast<const ucontext_t *>(context)->uc_mcontext;
    char buffer[2048];
    Text text{buffer, sizeof buffer, 0};
    append(text, "\nregisters:\n");
    // Prints four registers per line, each name padded to eight columns; with 23 registers the
    // last line holds three and still ends with a newline.
    for (int i = 0; i < NGREG; ++i) {
        append(text, registerNames[i]);
        for (size_t pad = strlen(registerNames[i]); pad < 8; ++pad)
            append(text, " ");
        appendHex(text, static_cast<unsigned long>(machine->gregs[i]));
        append(text, i % 4 == 3 || i == NGREG - 1 ? "\n" : "   ");
    }
    writeAll(fd, text.data, text.length);
#else
    (void)fd;
    (void)context;
#endif
}

void writeStack(int fd) {
    writeText(fd, "\nstack:\n");
    void *frames[128];
    // Takes at most 128 frames; backtrace_symbols_fd writes each frame straight to the file
    // without allocating, unlike backtrace_symbols.
    const int count = backtrace(frames, 128);
    backtrace_symbols_fd(frames, count, fd);
}

void copyMemoryMap(int fd) {
    writeText(fd, "\nmemory map:\n");
    // Copies the file raw, in chunks, after the heading; if the file cannot be opened, only the
    // heading is left.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(maps, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        writeAll(fd, buffer, static_cast<size_t>(count));
    }
    ::close(maps);
}

void writeDump(int signo, const siginfo_t *info, const void *context) {
    const long pid = getpid();
    const long tid = syscall(SYS_gettid);
    const CivilTime time = localNow();
    char name[nameSize];
    Text nameText{name, sizeof name, 0};
    appendName(nameText, prepared.version, prepared.buildDate, time, pid, tid);
    // Big enough for the folder buffer plus the name buffer, so the joined path is never cut
    // short.
    char path[PATH_MAX + nameSize];
    Text pathText{path, sizeof path, 0};
    append(pathText, prepared.folder);
    append(pathText, name);

    // O_TRUNC overwrites an earlier report with the same name, and mode 0600 keeps the report to
    // this user. If open fails, no report is written, but the signal is still re-raised.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeHeader(fd, signo, info, time, pid, tid);
    writeRegisters(fd, context);
    writeStack(fd);
    copyMemoryMap(fd);
    ::close(fd);
}

void onCrash(int signo, siginfo_t *info, void *context) {
    // While a tracer is attached, no file is written; the signal is still raised below.
    if (!CrashHandler::debuggerAttached())
        writeDump(signo, info, context);
    // SA_RESETHAND restored the default action on entry: the signal, pending
    // until the handler returns, ends the process with the original context.
    raise(signo);
}

void copyText(char *target, size_t size, const std::string &source) {
    Text text{target, size, 0};
    append(text, source.c_str());
}

std::string prepareFolder(const std::string &folder) {
    // An empty folder stays empty, so the path is the bare file name, resolved against the current
    // folder at crash time.
    if (folder.empty())
        return folder;
    std::error_code ignored;
    // Errors are ignored here; a folder that cannot be created only shows up later, when the
    // handler's open fails and no report is written.
    std::filesystem::create_directories(folder, ignored);
    return folder.back() == '/' ? folder : folder + '/';
}

long currentUtcOffset() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// Only the installing thread gets this stack; other threads run the handler on
// their own stacks, which fails only when they crash of a stack overflow.
void useAlternateStack() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
}

} // namespace

void CrashHandler::install(const CrashInfo &info) {
    // prepared must be complete before the handlers below are registered, because a signal can
    // arrive as soon as sigaction returns.
    copyText(prepared.folder, sizeof prepared.folder, prepareFolder(info.dumpFolder));
    copyText(prepared.version, sizeof prepared.version, info.version);
    prepared.buildDate = info.buildDate;
    prepared.utcOffset = currentUtcOffset();
    void *warmUp[1];
    backtrace(warmUp, 1);
    useAlternateStack();

    struct sigaction action {};
    action.sa_sigaction = onCrash;
    // SA_SIGINFO supplies the info and context used for the header and registers, SA_ONSTACK
    // selects the alternate stack where one is set, and SA_RESETHAND restores the default action
    // that the final raise depends on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // A second fault inside the handler then ends the process at once.
    for (int signo : crashSignals)
        sigaddset(&action.sa_mask, signo);
    for (int signo : crashSignals)
        sigaction(signo, &action, nullptr);
}

std::string CrashHandler::dumpFileName(const char *version, int buildDate, const struct tm &local, long pid,
                                       long tid) {
    // tm_year counts from 1900 and tm_mon from 0; after the shift, the fields match the handler's
    // CivilTime, so both produce names in the same format.
    const CivilTime time{local.tm_year + 1900L, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,         local.tm_min,     local.tm_sec};
    char name[nameSize];
    Text text{name, sizeof name, 0};
    appendName(text, version, buildDate, time, pid, tid);
    return name;
}

bool CrashHandler::debuggerAttached() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char status[4096];
    size_t used = 0;
    // Reads until end of file or until only the terminator's byte is left; a longer status is
    // searched only in the part that was read.
    while (used + 1 < sizeof status) {
        const ssize_t count = ::read(fd, status + used, sizeof status - 1 - used);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        used += static_cast<size_t>(count);
    }
    ::close(fd);
    status[used] = '\0';
    // Searching with the leading newline matches the field only at the start of a line.
    const char *field = strstr(status, "\nTracerPid:");
    if (!field)
        return false;
    for (field += strlen("\nTracerPid:"); *field == ' ' || *field == '\t'; ++field) {
    }
    // A tracer pid of 0 means untraced, so only a first digit from 1 to 9 counts as traced; a
    // missing field reads as untraced.
    return *field >= '1' && *field <= '9';
}
