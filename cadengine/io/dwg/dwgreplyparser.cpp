/*
 * Splits the reader's output into one answer at a time: header bytes are gathered up to a newline
 * and checked, then exactly LENGTH body bytes are appended. feed accepts pieces of any size, and
 * state tells the caller whether the answer is complete or the stream is broken. take hands out a
 * complete answer and resets the parser for the next one. Broken is final: feed ignores everything
 * after it.
 */
#include "io/dwg/dwgreplyparser.h"

#include <QList>
#include <cstring>

namespace cadengine {

namespace {

// A decimal number of at most digits digits, without sign or spaces.
bool number(const QByteArray &text, int digits, qint64 &value) {
    // Leading zeros count as digits, so "0123" fails a 3-digit limit.
    if (text.isEmpty() || text.size() > digits)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

DwgReplyParser::State DwgReplyParser::broken(const QString &problem) {
    m_problem = problem;
    // A broken stream keeps no partial answer.
    m_reply = DwgReply();
    return m_state = State::Broken;
}

DwgReplyParser::State DwgReplyParser::feed(const char *data, qint64 size) {
    if (m_state == State::Broken || size <= 0)
        return m_state;
    // Any byte arriving before a complete answer is taken breaks the stream.
    if (m_state == State::Complete)
        return broken(QStringLiteral("output after the answer"));
    // readHeader advances data and size past the newline, so body bytes in the same piece are
    // handled below.
    if (!m_inBody && readHeader(data, size) == State::Broken)
        return m_state;
    if (!m_inBody)
        return m_state;
    const qint64 wanted = m_length - m_reply.body.size();
    // More bytes than the body still needs means a second answer or trailing output. A zero-length
    // answer followed by any byte in the same piece also ends up here.
    if (size > wanted)
        return broken(QStringLiteral("output after the answer"));
    m_reply.body.append(data, int(size));
    if (m_reply.body.size() == m_length)
        m_state = State::Complete;
    return m_state;
}

DwgReplyParser::State DwgReplyParser::readHeader(const char *&data, qint64 &size) {
    const char *end = static_cast<const char *>(std::memchr(data, '\n', size_t(size)));
    const qint64 taken = end ? end - data : size;
    // A header is capped at 32 bytes before its newline, so a stream without newlines cannot grow
    // it.
    if (m_header.size() + taken > longestHeader)
        return broken(QStringLiteral("an answer without a valid header"));
    m_header.append(data, int(taken));
    if (!end)
        return m_state;
    data = end + 1;
    size -= taken + 1;
    const QList<QByteArray> words = m_header.split(' ');
    qint64 code = 0;
    // "ok 1200" is a converted answer with 1200 body bytes; "error 4 17" is a refusal with code 4
    // and 17 bytes, and the code must be 1 to 255.
    const bool ok = words.size() == 2 && words[0] == "ok" && number(words[1], 10, m_length);
    const bool refused = words.size() == 3 && words[0] == "error" && number(words[1], 3, code) && code > 0 &&
                         code < 256 && number(words[2], 10, m_length);
    // Bodies above largestBody (1 GiB) are refused.
    if ((!ok && !refused) || m_length > largestBody)
        return broken(QStringLiteral("an answer without a valid header"));
    m_reply.converted = ok;
    m_reply.code = int(code);
    // Reserved in steps as it arrives, not all at once on the reader's word.
    m_reply.body.reserve(int(qMin<qint64>(m_length, 1 << 20)));
    m_inBody = true;
    if (m_length == 0)
        m_state = State::Complete;
    return m_state;
}

DwgReply DwgReplyParser::take() {
    DwgReply reply;
    if (m_state != State::Complete)
        return reply;
    // Moved out, then every field is reset to wait for a new header.
    reply = std::move(m_reply);
    m_reply = DwgReply();
    m_header.clear();
    m_inBody = false;
    m_length = 0;
    m_state = State::Incomplete;
    return reply;
}

} // namespace cadengine
