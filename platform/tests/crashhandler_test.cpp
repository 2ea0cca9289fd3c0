/*
 * Drives the crash handler from outside. Each crash case forks and execs the crash helper, waits
 * for it to die, and then checks the exit status, the merged output and the dump files left
 * behind. run builds argv and the environment before fork, sends the child's output to a file in
 * the working folder and turns off core files. The CrashDump fixture empties the dump folder
 * before every crash, so a test sees only the files of that one run. The name test calls
 * CrashHandler::dumpFileName directly, with no process.
 */
#include "crashhandler.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// What run reports: the child's pid, its raw wait status for WIFSIGNALED and WTERMSIG, and
// everything it printed.
struct Exit {
    pid_t pid = -1;
    int status = 0;
    QByteArray output; // standard output and error together
};

// Builds the null-terminated pointer array that execve takes. The pointers point into texts, so
// texts must stay alive and unchanged until execve has run.
std::vector<char *> pointers(std::vector<QByteArray> &texts) {
    std::vector<char *> result;
    for (QByteArray &text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// The current environment with each extra entry replacing any entry of the same name; the extras
// are appended at the end. The key keeps its '=', so an extra "TZ=UTC0" drops an old "TZ=..." but
// keeps "TZX=...". An entry without '=' gets an empty key, which every extra starts with, so it is
// dropped whenever extra is non-empty.
std::vector<QByteArray> environmentWith(const QByteArrayList &extra) {
    std::vector<QByteArray> result;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const QByteArray key = text.left(text.indexOf('=') + 1);
        if (std::none_of(extra.begin(), extra.end(), [&](const QByteArray &e) { return e.startsWith(key); }))
            result.push_back(text);
    }
    for (const QByteArray &entry : extra)
        result.push_back(entry);
    return result;
}

// Runs a program in `folder`, without core files, and collects its output.
Exit run(const QStringList &command, const QString &folder, const QByteArrayList &extraEnv = {}) {
    std::vector<QByteArray> args;
    for (const QString &arg : command)
        args.push_back(arg.toLocal8Bit());
    // Every buffer is built before fork, so between fork and execve the child only makes system
    // calls.
    std::vector<QByteArray> env = environmentWith(extraEnv);
    std::vector<char *> argv = pointers(args), envp = pointers(env);
    const QByteArray dir = folder.toLocal8Bit(), outputPath = (folder + "/output.txt").toLocal8Bit();

    Exit exit;
    exit.pid = fork();
    // Standard output and error share one file, so output holds them in the order they were
    // written.
    if (exit.pid == 0) {
        const int out = open(outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        // A zero core limit stops the deliberate crashes from writing core files.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The helper runs inside folder, so a dump it wrongly put in its working folder would show
        // up there. Exit code 127 reports a failed chdir or execve. _exit skips the atexit
        // handlers and the stdio buffers copied from the test process.
        if (chdir(dir.constData()) == 0)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent waits however the child ends, then reads the output file and deletes it.
    waitpid(exit.pid, &exit.status, 0);
    QFile output(QString::fromLocal8Bit(outputPath));
    output.open(QIODevice::ReadOnly);
    exit.output = output.readAll();
    output.remove();
    return exit;
}

class CrashDump : public ::testing::Test {
protected:
    // The helper's first argument. It lies under the temporary folder, so dumps never reach the
    // real profile.
    QString dumpFolder() const { return temp.filePath("data/vexmoor/dumps"); }
    // Deletes the folder first, so dumps() afterwards lists only this crash's files. how is one of
    // the helper's modes: segv, bus, ill, fpe or abort.
    Exit crash(const char *how, const QByteArrayList &env = {}) {
        QDir(dumpFolder()).removeRecursively();
        return run({CRASH_HELPER, dumpFolder(), how}, temp.path(), env);
    }
    // Regular files only, so subfolders and the "." and ".." entries are not counted.
    QStringList dumps() const { return QDir(dumpFolder()).entryList(QDir::Files); }
    QByteArray dumpText(const QString &name) const {
        QFile file(dumpFolder() + "/" + name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir temp;
};

} // namespace

// Checks each name against the same format built with snprintf and, where a name is written out,
// against that too. A negative build date such as -5 shows up as the double dash in "v10.1--5".
TEST(CrashDumpName, FollowsThePattern) {
    struct Case {
        const char *version;
        int buildDate;
        int year, month, day, hour, minute, second;
        long pid, tid;
        const char *name;
    };
    const std::string longVersion(300, 'x');
    const Case cases[] = {
        {"2.0.0.5", 20261212, 2024, 3, 3, 9, 5, 7, 4321, 88, "v2.0.0.5-20261212-20240303-090507-4321-88.dmp"},
        {"2.0.0.5", 0, 1999, 12, 31, 23, 59, 59, 1, 1, "v2.0.0.5-0-19991231-235959-1-1.dmp"},
        {"10.1", -5, 2024, 1, 1, 0, 0, 0, 4194304, 7, "v10.1--5-20240101-000000-4194304-7.dmp"},
        {longVersion.c_str(), 20240101, 2024, 1, 1, 0, 0, 0, 1, 1, nullptr}, // cut to the 260-byte buffer
    };
    for (const Case &c : cases) {
        // Only the fields the name uses are set. tm_year counts from 1900 and tm_mon from zero, so
        // 2024 and 3 become 124 and 2, and the name reads 20240303.
        struct tm local {};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // With 260 bytes snprintf keeps at most 259 characters, and that is what the long-version
        // case expects the name to be.
        char expected[260];
        snprintf(expected, sizeof expected, "v%s-%d-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp", c.version,
                 c.buildDate, c.year, c.month, c.day, c.hour, c.minute, c.second, c.pid, c.tid);
        const std::string name = CrashHandler::dumpFileName(c.version, c.buildDate, local, c.pid, c.tid);
        EXPECT_EQ(name, expected);
        // The long case has no written-out name, so only the snprintf comparison applies to it.
        if (c.name) {
            EXPECT_EQ(name, c.name);
        }
    }
}

// For every fatal signal the helper can cause, the process must still die of that signal and print
// nothing. It must leave exactly one dump whose name and text describe the crash.
TEST_F(CrashDump, EachCrashSignalLeavesOneReportAndEndsTheProcessWithIt) {
    struct Case {
        const char *how;
        int signo;
        const char *signal;
        int code;
    };
    // code is the si_code this test expects for each way of dying. A null write gives SEGV_MAPERR,
    // integer division by zero gives FPE_INTDIV, __builtin_trap gives ILL_ILLOPN, and raise and
    // abort give SI_TKILL.
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV (11)", SEGV_MAPERR}, {"bus", SIGBUS, "SIGBUS (7)", SI_TKILL},
        {"ill", SIGILL, "SIGILL (4)", ILL_ILLOPN},      {"fpe", SIGFPE, "SIGFPE (8)", FPE_INTDIV},
        {"abort", SIGABRT, "SIGABRT (6)", SI_TKILL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const Exit exit = crash(c.how);
        // The handler must not swallow the signal: the wait status has to name the original
        // signal, not a normal exit.
        ASSERT_TRUE(WIFSIGNALED(exit.status));
        EXPECT_EQ(WTERMSIG(exit.status), c.signo);
        EXPECT_EQ(exit.output, QByteArray()) << "the process ends quietly";

        const QStringList files = dumps();
        ASSERT_EQ(files.size(), 1);
        // Expected name: the version, the build date, an 8-digit date, a 6-digit time, then the
        // pid twice.
        const QString ids = QString("-%1-%1.dmp").arg(exit.pid); // the main thread's id is the process id
        EXPECT_TRUE(QRegularExpression("^v2\\.0\\.0\\.5-20261212-\\d{8}-\\d{6}" +
                                       QRegularExpression::escape(ids) + "$")
                        .match(files[0])
                        .hasMatch())
            << files[0].toStdString();

        const QByteArray text = dumpText(files[0]);
        EXPECT_TRUE(text.contains("version: 2.0.0.5\nbuild date: 20261212\n"));
        EXPECT_TRUE(text.contains("\npid: " + QByteArray::number(exit.pid) + "\n"));
        EXPECT_TRUE(
            text.contains("\nsignal: " + QByteArray(c.signal) + "\ncode: " + QByteArray::number(c.code)));
#ifdef __x86_64__
        // The instruction pointer is checked only on x86-64, where its register name is known.
        EXPECT_TRUE(text.contains("\nrip "));
#endif
        // The stack section must come before the memory map. The frame check looks only between
        // the two, so a crashNow found anywhere else does not count.
        const int stack = text.indexOf("\nstack:\n"), map = text.indexOf("\nmemory map:\n");
        ASSERT_GT(stack, 0);
        ASSERT_GT(map, stack);
        EXPECT_TRUE(text.mid(stack, map - stack).contains("crashNow"))
            << "a named frame of the crashing code";
        const QByteArray mapText = text.mid(map);
        // The map lists mapped files by path, so the helper's own executable and the [stack]
        // region must each appear at the end of a line.
        EXPECT_TRUE(mapText.contains(QByteArray(CRASH_HELPER) + "\n"));
        EXPECT_TRUE(mapText.contains("[stack]\n"));
    }
}

// The name and the report both use the local time of the TZ given to the helper. The test covers a
// zero offset, a positive half-hour offset and a negative offset.
TEST_F(CrashDump, NameAndReportCarryTheLocalTimeOfTheCrash) {
    struct Case {
        const char *zone;
        int offset;
        const char *offsetText;
    };
    // POSIX TZ signs run the other way round. XST-05:30 is 5 h 30 min east of UTC, an offset of
    // +19800 s; YST+08 is 8 h west, -28800 s.
    const Case cases[] = {{"TZ=UTC0", 0, "UTC+00:00"},
                          {"TZ=XST-05:30", 19800, "UTC+05:30"},
                          {"TZ=YST+08", -28800, "UTC-08:00"}};
    // Captures the year, month, day, hour, minute and second that follow the version and the build
    // date.
    const QRegularExpression pattern("^v[^-]+-\\d+-(\\d{4})(\\d\\d)(\\d\\d)-(\\d\\d)(\\d\\d)(\\d\\d)-");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        crash("segv", {c.zone});
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QStringList files = dumps();
        ASSERT_EQ(files.size(), 1);
        const QRegularExpressionMatch m = pattern.match(files[0]);
        ASSERT_TRUE(m.hasMatch()) << files[0].toStdString();
        auto field = [&](int i) { return m.captured(i).toInt(); };
        // The name's fields are read as if they were UTC, and subtracting the offset gives back
        // the real instant. In XST a crash at 12:00:00 UTC is named 173000; 17:30 read as UTC,
        // minus 19800 s, gives 12:00 again.
        const QDateTime local(QDate(field(1), field(2), field(3)), QTime(field(4), field(5), field(6)),
                              Qt::UTC);
        const qint64 crashed = local.toSecsSinceEpoch() - c.offset;
        // The crash must lie between the two clock readings taken around the run.
        EXPECT_GE(crashed, before);
        EXPECT_LE(crashed, after);
        // The report shows the same local time followed by the zone's offset, for example
        // "2024-03-03 17:30:00 UTC+05:30".
        const QString shown = local.toString("yyyy-MM-dd HH:mm:ss ") + c.offsetText;
        EXPECT_TRUE(dumpText(files[0]).contains("\ntime: " + shown.toUtf8() + "\n"));
    }
}

// When no dump can be written, the handler must still let the signal end the process. Nothing may
// be printed, and no dump may appear anywhere.
TEST_F(CrashDump, UnwritableFolderLeavesNoReportAndTheProcessStillEnds) {
    // A plain file named data blocks the creation of data/vexmoor/dumps below it.
    QFile blocker(temp.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Exit exit = crash("segv");
    ASSERT_TRUE(WIFSIGNALED(exit.status));
    EXPECT_EQ(WTERMSIG(exit.status), SIGSEGV);
    EXPECT_EQ(exit.output, QByteArray());
    // Searches the whole temporary folder, which is also the helper's working folder.
    QDirIterator all(temp.path(), {"*.dmp"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(all.hasNext()) << "not even in the current folder";
}

// Runs the helper under a tracer. The handler is installed but writes no dump, and the process
// still dies of SIGSEGV, as the tracer reports.
TEST_F(CrashDump, UnderATracerNothingIsWritten) {
    struct Case {
        const char *tool;
        QStringList args;
        const char *ending;      // the tracer's word that the program died of the signal
        const char *afterSignal; // what the handler did once the signal arrived
    };
    // strace logs every system call: after its "--- SIGSEGV" line the handler must be seen opening
    // /proc/self/status and touching no .dmp path. gdb passes SIGSEGV on to the program without
    // stopping, so the handler runs under the debugger.
    const Case cases[] = {
        {"strace", {}, "+++ killed by SIGSEGV", "\"/proc/self/status\""},
        {"gdb",
         {"-batch", "-nx", "-ex", "handle SIGSEGV nostop noprint pass", "-ex", "run", "--args"},
         "terminated with signal SIGSEGV",
         nullptr},
    };
    // Counts the tracers actually found. A missing tracer is skipped, and when neither is found
    // the whole test reports skipped rather than passed.
    int ran = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        const QString tool = QStandardPaths::findExecutable(c.tool);
        if (tool.isEmpty())
            continue;
        ++ran;
        // Cleared by hand here, because run is called directly instead of through crash.
        QDir(dumpFolder()).removeRecursively();
        const Exit exit =
            run(QStringList(tool) + c.args + QStringList{CRASH_HELPER, dumpFolder(), "segv"}, temp.path());
        EXPECT_TRUE(exit.output.contains(c.ending)) << exit.output.toStdString();
        // The folder exists only if install ran, so an empty listing means the handler ran and
        // wrote nothing.
        EXPECT_TRUE(QDir(dumpFolder()).exists()) << "the handler was installed";
        EXPECT_EQ(dumps(), QStringList());
        if (c.afterSignal) {
            const QByteArray handling = exit.output.mid(exit.output.indexOf("--- SIGSEGV"));
            EXPECT_TRUE(handling.contains(c.afterSignal)) << exit.output.toStdString();
            EXPECT_FALSE(handling.contains(".dmp"));
        }
    }
    if (ran == 0)
        GTEST_SKIP() << "neither strace nor gdb is installed";
}
