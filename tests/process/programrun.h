#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// One user profile (HOME and XDG folders in a temporary folder) and the
// built program started in it, headless and without a person.
class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();

    QString root() const { return m_root.path(); }
    QString dataHome() const { return m_root.path() + "/data"; }
    QString tracePath() const { return m_root.path() + "/engine.trace"; }
    QString logPath() const { return dataHome() + "/vexmoor/logs/vexmoor.log"; }
    QProcessEnvironment environment() const;
    // Replaces the environment the next starts get.
    void setEnvironmentOverride(const QProcessEnvironment &env) { m_override = env; }
    // Records below the error level reach the log too.
    void setDebugLog(bool on) { m_debugLog = on; }

    // Starts the program (by default the one in the build's application
    // folder) and returns the process, already started.
    QProcess *start(const QStringList &arguments = {}, const QString &program = QString());

    // The trace records of one kind ("request", "reply", "event"), in order.
    QStringList traced(const QString &kind) const;
    QStringList logLines() const;

    static bool waitUntil(const std::function<bool()> &condition, int milliseconds = 20000);
    static QString appDir();

private:
    QTemporaryDir m_root;
    bool m_debugLog = false;
    QProcessEnvironment m_override;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
