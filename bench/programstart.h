#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// One temporary user profile for the built program, started in it headless
// with the engine's trace on. A start counts as done when the engine has
// received the fifteen start-up documents: the window sends them while it
// is built and is shown right after.
class ProgramStart {
public:
    explicit ProgramStart(const QString &program);

    // Milliseconds from launch to the fifteenth traced request; -1 when the
    // program ended or took longer than the limit. The program is ended
    // afterwards, so the next start in this profile finds it filled.
    double measure(int limitMs = 60000);
    // What the last start wrote to stdout and stderr.
    QByteArray output() const;

private:
    QProcessEnvironment environment() const;
    QString tracePath() const { return m_root.path() + QStringLiteral("/engine.trace"); }
    QString outputPath() const { return m_root.path() + QStringLiteral("/output.log"); }
    int tracedRequests() const;

    QString m_program;
    QTemporaryDir m_root;
};
