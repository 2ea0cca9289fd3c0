/*
 * Makes one pass over DXF text, pair by pair, without building records. scan() resets the scanner
 * and splits the text into code and value lines. It hands each pair to pair(), which tracks
 * section and entity boundaries and calls checkCount() for the array counts dxflib sizes from. The
 * accessors are read after scan() returns true; on false only error() means anything.
 */
#include "io/dxfscanner.h"

#include <cstdlib>
#include <cstring>

namespace cadengine {

namespace {

// One line as dxflib sees it: surrounding spaces, tabs and the CR stripped.
DxfScanner::Text stripped(const char *begin, const char *end) {
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == '\r' || end[-1] == ' ' || end[-1] == '\t'))
        --end;
    return DxfScanner::Text(begin, size_t(end - begin));
}

bool toInteger(DxfScanner::Text text, int &value) {
    // A sign is allowed only in front, and the text may hold at most ten characters in all: "-999"
    // and "+5" pass, while "5 0", a lone "-" and an empty line fail.
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || text.size() > 10)
        return false;
    long number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    value = int(text[0] == '-' ? -number : number);
    return true;
}

QString shown(DxfScanner::Text text) {
    // Messages show at most 24 characters, with each unprintable one replaced by '?'.
    QString printable = QString::fromLatin1(text.data(), int(qMin<size_t>(text.size(), 24)));
    for (QChar &c : printable) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return printable;
}

// The codes by which dxflib sizes its arrays, per entity type.
const char *countName(DxfScanner::Text type, int code) {
    if (type == "LWPOLYLINE" && code == 90)
        return "vertices";
    if (type == "SPLINE" && code == 72)
        return "knots";
    if (type == "SPLINE" && code == 73)
        return "control points";
    if (type == "SPLINE" && code == 74)
        return "fit points";
    if (type == "LEADER" && code == 76)
        return "vertices";
    return nullptr;
}

} // namespace

bool DxfScanner::fail(const QString &message) {
    m_error = message;
    return false;
}

bool DxfScanner::scan(const QByteArray &content) {
    *this = DxfScanner();
    const char *const data = content.constData();
    const int size = content.size();
    // This is an upper bound on the pairs the text can hold, since every pair takes two lines:
    // 1000 newlines allow at most 501 pairs. checkCount() compares announced counts with what
    // remains of it.
    m_pairsLeft = int(content.count('\n') / 2) + 1;
    int pos = 0;
    m_line = 1;
    const auto nextLine = [&](Text &line) {
        const char *newline = static_cast<const char *>(std::memchr(data + pos, '\n', size_t(size - pos)));
        const int end = newline ? int(newline - data) : size;
        // Long lines are only noted here, not refused; hasLongLines() reports them afterwards.
        if (end - pos >= maxLine)
            m_longLines = true;
        // A NUL byte anywhere in a line marks binary content; the caller turns this false into an
        // error naming the line.
        if (std::memchr(data + pos, '\0', size_t(end - pos)))
            return false;
        line = stripped(data + pos, data + end);
        pos = newline ? end + 1 : size;
        return true;
    };
    while (pos < size) {
        const int start = pos;
        Text code, value;
        int number = 0;
        if (!nextLine(code))
            return fail(m_pairs == 0 ? QStringLiteral("not a DXF drawing (binary content)")
                                     : QStringLiteral("damaged DXF: binary data at line %1").arg(m_line));
        if (pos >= size)
            break; // a code without value: the text was cut off (or just its last newline)
        if (!nextLine(value))
            return fail(QStringLiteral("damaged DXF: binary data at line %1").arg(m_line + 1));
        if (!toInteger(code, number)) {
            if (m_pairs == 0)
                return fail(QStringLiteral("not a DXF drawing"));
            return fail(QStringLiteral("damaged DXF: line %1 should hold a group code but holds \"%2\"")
                            .arg(m_line)
                            .arg(shown(code)));
        }
        --m_pairsLeft;
        // Advanced only after a whole pair, so a text cut between a code and its value has
        // usableEnd right after the last complete pair.
        m_usableEnd = pos;
        if (!pair(number, value, start, pos))
            return false;
        if (m_complete)
            break;
        // Two lines are counted per pair, 999 comments included, so m_line stays the line number
        // of the next code.
        m_line += 2;
    }
    if (m_pairs == 0)
        return fail(QStringLiteral("not a DXF drawing"));
    // If ENTITIES is never closed by ENDSEC, its body runs to the end of the last whole pair.
    if (m_inEntities)
        m_bodies.last().end = m_usableEnd;
    return true;
}

bool DxfScanner::pair(int code, Text value, int start, int end) {
    // Comments are skipped before m_pairs is counted, so a file may open with them.
    if (code == 999)
        return true;
    // The first counted pair must be 0/SECTION; anything else means the text is not a DXF.
    if (m_pairs++ == 0 && (code != 0 || value != "SECTION"))
        return fail(QStringLiteral("not a DXF drawing"));
    if (code == 0) {
        m_type = value;
        // A SECTION record expects its name in the next group 2; any later 0 record clears the
        // flag.
        m_sectionName = value == "SECTION";
        if (value == "ENDSEC" && m_inEntities) {
            // The end is the offset of the ENDSEC code line, so the body holds no part of it.
            m_bodies.last().end = start;
            m_inEntities = false;
        } else if (value == "EOF") {
            m_complete = true;
        } else if (m_inEntities && value != "VERTEX" && value != "SEQEND" && value != "ATTRIB") {
            // Vertices, attributes and sequence ends belong to the entity before them, so a start
            // offset never falls between that entity and them.
            m_starts << start;
        }
        return true;
    }
    if (code == 2 && m_sectionName) {
        m_sectionName = false;
        if (value == "ENTITIES") {
            m_inEntities = true;
            // The body begins right after the 2/ENTITIES pair; its end is set when ENDSEC comes,
            // or at the end of scan().
            m_bodies << Range{end, end};
        }
        return true;
    }
    return checkCount(code, value);
}

bool DxfScanner::checkCount(int code, Text value) {
    const char *what = countName(m_type, code);
    if (!what)
        return true;
    // As dxflib reads it: strtol, then an int.
    const int count = int(std::strtol(std::string(value).c_str(), nullptr, 10));
    // Example: with 200 pairs left, an LWPOLYLINE whose 90 group says 5000 is refused, while 150
    // passes. A count strtol cannot read becomes 0 and passes, as does a negative one.
    if (count <= m_pairsLeft)
        return true;
    return fail(
        QStringLiteral("damaged DXF: the %1 at line %2 announces %3 %4, more than the whole file holds")
            .arg(QString::fromLatin1(m_type.data(), int(m_type.size())))
            .arg(m_line)
            .arg(shown(value))
            .arg(QLatin1String(what)));
}

} // namespace cadengine
