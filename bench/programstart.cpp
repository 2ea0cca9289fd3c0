/*
 * Starts the built program as a child process in a temporary profile, with HOME and the XDG
 * folders inside it and the engine trace written there. It times the start by polling the trace
 * until it holds the start-up requests. measure() runs and watches the child, then kills it in
 * every case. tracedRequests() parses the trace; output() reads back what the child printed.
 */
#include "programstart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
constexpr int startupRequests = 15;
// How long each look at the trace may wait for the program to end.
constexpr int pollMs = 2;
} // namespace

ProgramStart::ProgramStart(const QString &program) : m_program(program) {
    // These are the folders that environment() points the XDG variables at.
    for (const char *sub : {"data", "config", "cache", "runtime"})
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    // The XDG base directory specification requires the runtime folder to be accessible by its
    // owner only.
    QFile::setPermissions(m_root.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray ProgramStart::output() const {
    QFile file(outputPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QProcessEnvironment ProgramStart::environment() const {
    // Starts from the caller's environment so that PATH and the like stay.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = m_root.path();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRENLOW_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("CADENGINE_TRACE"), tracePath());
    // Removed so that an inherited value cannot switch the child to another control or turn on
    // debug records.
    env.remove(QStringLiteral("VEXMOOR_CONTROL_PATH"));
    env.remove(QStringLiteral("VEXMOOR_DEBUG"));
    return env;
}

double ProgramStart::measure(int limitMs) {
    // Otherwise requests left from the previous start would end this wait at once.
    QFile::remove(tracePath());
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(m_root.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With merged channels, output() shows stdout and stderr together.
    process.setStandardOutputFile(outputPath());
    QElapsedTimer timer;
    timer.start();
    process.start(m_program, QStringList());
    // Stays -1 when the limit passes or the program ends first.
    double elapsed = -1;
    qint64 seenSize = -1;
    while (timer.elapsed() < limitMs) {
        // Also ends the wait when the program could not be started at all.
        if (process.waitForFinished(pollMs) || process.state() == QProcess::NotRunning)
            break;
        const qint64 size = QFileInfo(tracePath()).size();
        // An unchanged trace is not parsed again; waitForFinished still paces the loop.
        if (size == seenSize)
            continue;
        seenSize = size;
        if (tracedRequests() >= startupRequests) {
            // Nanoseconds to milliseconds: 1234500000 ns gives 1234.5.
            elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    // The child is ended even after success, waiting up to 10 s, so that the next start in this
    // profile runs alone.
    process.kill();
    process.waitForFinished(10000);
    return elapsed;
}

int ProgramStart::tracedRequests() const {
    QFile file(tracePath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = file.readAll();
    int count = 0;
    int at = 0;
    // Records are "kind size\n" + body + "\n"; a record still being written ends the count.
    while (at < data.size()) {
        const int eol = data.indexOf('\n', at);
        // A head line without a newline is still being written and ends the count.
        const QList<QByteArray> head = eol < 0 ? QList<QByteArray>() : data.mid(at, eol - at).split(' ');
        if (head.size() != 2)
            break;
        const int size = head.at(1).toInt();
        if (eol + 1 + size + 1 > data.size())
            break;
        if (head.at(0) == "request")
            ++count;
        at = eol + 1 + size + 1;
    }
    return count;
}
