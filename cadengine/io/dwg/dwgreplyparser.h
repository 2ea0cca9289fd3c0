#pragma once

#include <QByteArray>
#include <QString>

namespace cadengine {

// One answer of the DWG reader: the drawing as DXF text, or the reader's
// refusal with its reason code (the converter script's exit codes) and message.
struct DwgReply {
    bool converted = false;
    int code = 0;
    QByteArray body;
};

// Reads the DWG reader's answers from what arrives on its output, in pieces
// of any size: a header line "ok LENGTH" or "error CODE LENGTH", then LENGTH
// bytes. Anything else (or more than one answer) breaks the stream, and the
// reader that wrote it is not to be trusted further.
class DwgReplyParser {
public:
    enum class State { Incomplete, Complete, Broken };

    static constexpr qint64 largestBody = 1024LL * 1024 * 1024;
    static constexpr int longestHeader = 32;

    State feed(const char *data, qint64 size);
    State state() const { return m_state; }
    // Why the stream is broken, for a message.
    QString problem() const { return m_problem; }
    // The complete answer; the parser then waits for the next one.
    DwgReply take();

private:
    State readHeader(const char *&data, qint64 &size);
    State broken(const QString &problem);

    State m_state = State::Incomplete;
    QByteArray m_header;
    bool m_inBody = false;
    qint64 m_length = 0;
    DwgReply m_reply;
    QString m_problem;
};

} // namespace cadengine
