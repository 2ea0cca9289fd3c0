// cadconvert killed while it reads a DWG drawing, as a process: whatever
// the signal, no reader process and no temporary file outlive it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Gone or a zombie: either way it runs no more.
bool ended(pid_t pid) {
    // A missing stat file means the process is gone. The state letter sits two characters after
    // the last ')', because the command name in parentheses may itself contain spaces or
    // parentheses. "Z" marks a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

// Reads the pids the fake reader writes to its file, one per line, skipping blank lines. If the
// file does not exist yet, the list is empty.
QList<pid_t> readers(const QString &pidFile) {
    QFile file(pidFile);
    QList<pid_t> pids;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                pids << pid_t(line.toInt());
        }
    }
    return pids;
}

// Gives each run its own tree of folders under one temporary root, so temporary, config and cache
// files can only land where the test can inspect them.
struct ConverterRun {
    QTemporaryDir root;
    QString tmp = root.filePath("tmp");
    QString pids = root.filePath("readers");
    QProcess process;

    explicit ConverterRun(const QByteArray &mode) {
        for (const char *dir : {"tmp", "in", "out", "home", "config", "cache", "data", "runtime"})
            QDir().mkpath(root.filePath(dir));
        // The runtime folder is made owner-only, as an XDG runtime folder is expected to be.
        QFile::setPermissions(root.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile drawing(root.filePath("in/stuck.dwg"));
        drawing.open(QIODevice::WriteOnly);
        // The fake reader acts on the first line of the drawing; "hang" keeps it busy, so the
        // converter is still reading when the signal arrives.
        drawing.write("hang\n");
        drawing.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Display variables are dropped so the converter runs without reaching any display server.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("TMPDIR", tmp);
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_CACHE_HOME", root.filePath("cache"));
        env.insert("XDG_DATA_HOME", root.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.insert("CADENGINE_DWG_SCRIPT", CADENGINE_FAKE_DWG_READER);
        env.insert("FAKE_DWG_READER_PIDS", pids);
        env.insert("CADENGINE_DWG_READER", mode);
        process.setProcessEnvironment(env);
        process.start(CADCONVERT_PROGRAM, {"--to", "png", "-o", root.filePath("out"), root.filePath("in")});
    }
};

} // namespace

TEST(DwgReaderExit, KillingTheConverterLeavesNoReaderAndNoTemporaryFile) {
    const struct {
        const char *mode;
        int signal;
    } table[] = {
        {"pool", SIGKILL}, {"pool", SIGTERM},     {"pool", SIGINT},
        {"pool", SIGHUP},  {"per-file", SIGTERM}, {"per-file", SIGINT},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(std::string(row.mode) + " " + strsignal(row.signal));
        ConverterRun run(row.mode);
        ASSERT_TRUE(run.process.waitForStarted());
        // The signal is sent only after a reader has written its pid, so it interrupts a read that
        // is actually in progress.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !readers(run.pids).isEmpty(); }, 20000))
            << run.process.readAllStandardError().toStdString();
        ASSERT_EQ(kill(pid_t(run.process.processId()), row.signal), 0);
        ASSERT_TRUE(run.process.waitForFinished(20000));
        if (row.signal == SIGINT || row.signal == SIGTERM) {
            // An interrupted run ends its readers, writes its summary and says 130.
            EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.process.exitCode(), 130);
        } else {
            // Ended by the signal itself, as a shell reports 128 + its number.
            EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit);
        }
        // The pids are read after the converter has finished, so they cover every reader it
        // started. Each one must end within 10 s, and a zombie counts as ended.
        const QList<pid_t> pids = readers(run.pids);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(pids.begin(), pids.end(), [](pid_t pid) { return ended(pid); }); },
            10000));
        // Hidden entries are listed too, so a leftover dot-file in the run's temporary folder also
        // fails the check.
        EXPECT_EQ(QDir(run.tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
}
