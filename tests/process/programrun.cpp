/*
 * Gives each test a throwaway profile. The constructor lays out the XDG folders, and environment
 * points the program at them. start launches the program with that environment, or with the
 * override when one is set, and keeps the process. traced and logLines read what the program wrote
 * into the profile, and the destructor kills whatever still runs before the temporary folder is
 * deleted.
 */
#include "programrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

ProgramRun::ProgramRun() {
    for (const char *sub : {"data", "config", "cache", "runtime"})
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    // The runtime folder is owner-only (0700), as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(m_root.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ProgramRun::~ProgramRun() {
    // Each process still running is killed and waited for before the profile goes away.
    for (auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QString ProgramRun::appDir() {
    return qEnvironmentVariable("VEXMOOR_APP_DIR");
}

QProcessEnvironment ProgramRun::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every place the program is told to write lies inside the temporary root.
    env.insert("HOME", root());
    env.insert("XDG_DATA_HOME", dataHome());
    env.insert("XDG_CONFIG_HOME", root() + "/config");
    env.insert("XDG_CACHE_HOME", root() + "/cache");
    env.insert("XDG_RUNTIME_DIR", root() + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BRENLOW_NONINTERACTIVE", "1");
    env.insert("CADENGINE_TRACE", tracePath());
    // Removed, so a value from the outer environment cannot reach the program.
    env.remove("VEXMOOR_CONTROL_PATH");
    if (m_debugLog)
        env.insert("VEXMOOR_DEBUG", "1");
    else
        env.remove("VEXMOOR_DEBUG");
    return env;
}

QProcess *ProgramRun::start(const QStringList &arguments, const QString &program) {
    auto process = std::make_unique<QProcess>();
    // An empty override counts as none, and the default environment is used.
    process->setProcessEnvironment(m_override.isEmpty() ? environment() : m_override);
    process->setWorkingDirectory(root());
    process->start(program.isEmpty() ? appDir() + "/vexmoor" : program, arguments);
    process->waitForStarted(10000);
    // ProgramRun keeps ownership; the returned pointer stays valid as long as the ProgramRun
    // lives.
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// Each record is a header line "<kind> <size>", then size bytes of text, then one more byte. For
// "request 5\nhello\n" the header ends at 9, the text is bytes 10 to 14, and the next record
// starts at 16.
QStringList ProgramRun::traced(const QString &kind) const {
    QFile file(tracePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QStringList records;
    int at = 0;
    while (at < data.size()) {
        const int eol = data.indexOf('\n', at);
        if (eol < 0)
            break;
        const QList<QByteArray> head = data.mid(at, eol - at).split(' ');
        // A malformed header ends the scan, so no records after it are read.
        if (head.size() != 2)
            break;
        const int size = head.at(1).toInt();
        if (eol + 1 + size > data.size())
            break; // a record still being written
        if (QString::fromLatin1(head.at(0)) == kind)
            records << QString::fromUtf8(data.mid(eol + 1, size));
        at = eol + 1 + size + 1;
    }
    return records;
}

QStringList ProgramRun::logLines() const {
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Polls every 50 ms. condition is checked at least once, and false comes only after a failed check
// once the limit has passed.
bool ProgramRun::waitUntil(const std::function<bool()> &condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}
