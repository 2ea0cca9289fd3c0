#pragma once

#include "io/dwg/dwgreplyparser.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <sys/types.h>

namespace cadengine {

// How one drawing went through a reader process.
struct DwgReaderOutcome {
    enum Kind { Converted, Refused, Crashed, TimedOut, NotStarted };
    Kind kind = NotStarted;
    int code = 0;      // the reader's reason code when Refused
    QByteArray dxf;    // when Converted
    QString message;   // the reader's message when Refused, else what went wrong
    QByteArray errors; // the tail of what the reader wrote on standard error for this drawing
};

// One converter script run with --serve under Node.js, fed drawings one after
// another over a socket on its standard input and output. It runs in its own
// process group, is killed with its parent (PR_SET_PDEATHSIG) and on the
// engine's exit signals, and is started again after a crash or a time-out.
// Not thread-safe: one caller at a time (DwgReaderPool sees to that).
class DwgReaderProcess {
public:
    DwgReaderProcess(const QString &node, const QString &script);
    ~DwgReaderProcess();
    DwgReaderProcess(const DwgReaderProcess &) = delete;
    DwgReaderProcess &operator=(const DwgReaderProcess &) = delete;

    bool runs(const QString &node, const QString &script) const {
        return node == m_node && script == m_script;
    }
    // 0 when no process runs.
    pid_t pid() const { return m_pid; }
    bool alive();

    // Starts the process when none runs; a reader found dead before the
    // request is started again without counting against the drawing.
    DwgReaderOutcome read(const QString &dwgPath, int timeLimitMs);
    void stop();

    static constexpr int keptErrors = 8192;

private:
    bool start(QString &problem);
    void end();
    bool send(const QByteArray &request);
    DwgReaderOutcome await(const QDeadlineTimer &deadline);
    DwgReaderOutcome ended(DwgReaderOutcome::Kind kind, const QString &message);
    bool quiet() const;
    bool receive();
    void readErrors();

    QString m_node;
    QString m_script;
    pid_t m_pid = 0;
    int m_socket = -1;
    int m_errorPipe = -1;
    QByteArray m_errors;
    QString m_ending; // how the reader ended by itself, for a message
    DwgReplyParser m_parser;
};

} // namespace cadengine
