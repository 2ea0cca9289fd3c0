/*
 * Splits ASCII DXF text into group code and value lines and feeds them to a RecordBuilder, which
 * fills a TokenizedPart. run() works on one byte range, so a caller can cut a large text with
 * recordStartAfter() and tokenize the pieces separately. detectLineEnd() picks the separator once
 * for the whole text. Values that TextCodec says need decoding pass through the codec into a
 * reused buffer before the builder sees them.
 */
#include "dxftexttokenizer.h"

#include "recordbuilder.h"
#include "textcodec.h"

#include <cstring>

namespace cadengine {

namespace {

std::string_view trimmed(std::string_view text) {
    // CR is stripped only at the end, where it remains when a CR LF line is split at LF.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string shown(std::string_view line) {
    // Error messages show at most 40 bytes, with any control or non-ASCII byte shown as '?'.
    std::string text(line.substr(0, 40));
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
            c = '?';
    return text;
}

bool binary(std::string_view line) {
    // Tab is allowed, so an indented line counts as text rather than binary.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 32 && c != '\t')
            return true;
    return false;
}

} // namespace

char DxfTextTokenizer::detectLineEnd(std::string_view text) {
    const size_t lf = text.find('\n');
    const size_t cr = text.find('\r');
    // CR is chosen only when the text holds no LF at all; CR LF text splits on LF, and nextLine()
    // then drops the CR.
    return lf == std::string_view::npos && cr != std::string_view::npos ? '\r' : '\n';
}

bool DxfTextTokenizer::parseCode(std::string_view line, int &code) {
    line = trimmed(line);
    bool negative = false;
    if (!line.empty() && line.front() == '-') {
        negative = true;
        line.remove_prefix(1);
    }
    // At most five digits may follow an optional minus, which keeps value below 100000 so it
    // cannot overflow: "1071" and "-5" pass, "100000" and "+1" do not.
    if (line.empty() || line.size() > 5)
        return false;
    int value = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    code = negative ? -value : value;
    return true;
}

bool DxfTextTokenizer::nextLine(size_t &pos, size_t end, std::string_view &line) const {
    if (pos >= end)
        return false;
    const char *start = m_text.data() + pos;
    const void *found = std::memchr(start, m_lineEnd, end - pos);
    const size_t length = found ? static_cast<size_t>(static_cast<const char *>(found) - start) : end - pos;
    line = std::string_view(start, length);
    // The separator is consumed; a last line without one ends at end.
    pos += length + (found ? 1 : 0);
    // A trailing CR is removed only in LF mode; with '\r' as the separator the CR never reaches
    // the line.
    if (m_lineEnd == '\n' && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

void DxfTextTokenizer::run(size_t begin, size_t end, TokenizedPart &part) {
    RecordBuilder builder(part);
    size_t pos = begin;
    std::string_view codeLine, value;
    while (nextLine(pos, end, codeLine)) {
        // Code and value lines are counted alike, so errorLine is a 1-based line number within
        // this part.
        ++part.lines;
        int code = 0;
        if (!parseCode(codeLine, code)) {
            // Blank lines after the end are common; anything else is damage.
            if (trimmed(codeLine).empty() && pos >= end)
                break;
            part.ok = false;
            part.errorLine = part.lines;
            // Binary is told apart from a wrong line by any control byte other than tab.
            part.error = binary(codeLine)
                             ? "binary data where a group code belongs"
                             : "this line should hold a group code but holds \"" + shown(codeLine) + "\"";
            return;
        }
        if (!nextLine(pos, end, value)) {
            // At the end of the file this is a cut-off file; the reader decides what to make of it.
            part.endedOnCode = false;
            part.errorLine = part.lines;
            part.error = "the file ends after group code " + std::to_string(code) + " without its value";
            // Breaking rather than returning still lets builder.finish() run, so the records read
            // so far stay in the part.
            break;
        }
        ++part.lines;
        if (TextCodec::needsDecoding(value)) {
            // m_decoded is reused for every value and cleared first, so the codec's output is not
            // added to the previous value.
            m_decoded.clear();
            m_codec.decode(value, m_decoded);
            builder.add(code, m_decoded);
        } else {
            builder.add(code, value);
        }
        // The value is trimmed for this test, so "EOF " also ends the part, and nothing after the
        // marker is read.
        if (code == 0 && trimmed(value) == "EOF") {
            part.sawEof = true;
            break;
        }
    }
    builder.finish();
}

size_t DxfTextTokenizer::recordStartAfter(std::string_view text, size_t from, size_t end, char lineEnd) {
    // Move to the start of a line first.
    size_t pos = from;
    if (pos > 0) {
        // Searching from pos - 1 keeps a from that already sits at a line start: if text[from - 1]
        // is the separator, next + 1 equals from.
        const size_t next = text.find(lineEnd, pos - 1);
        if (next == std::string_view::npos || next + 1 >= end)
            return end;
        pos = next + 1;
    }
    auto lineAt = [&](size_t start, size_t &after) {
        size_t stop = text.find(lineEnd, start);
        if (stop == std::string_view::npos || stop >= end)
            stop = end;
        // When the line runs to end, after becomes end + 1, so the checks below reject a record
        // whose lines would cross end.
        after = stop + 1;
        std::string_view line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    };
    while (pos < end) {
        size_t afterFirst, afterSecond, afterThird;
        const std::string_view first = lineAt(pos, afterFirst);
        // Example: the lines "0", "LINE", "5" give a start here. "0" followed by "EOF" does not,
        // and neither does a layer value "0" followed by "10", since "10" holds no letter.
        if (afterFirst < end && trimmed(first) == "0") {
            const std::string_view type = trimmed(lineAt(afterFirst, afterSecond));
            bool name = !type.empty(), letter = false;
            for (const char c : type) {
                letter = letter || (c >= 'A' && c <= 'Z');
                name = name && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
            }
            // Layer "0" followed by a group code looks alike; a type name has a letter.
            name = name && letter;
            int code;
            // An entity body, never a structural record, so that parts never split a table or block header.
            if (name && afterSecond < end && type != "EOF" &&
                parseCode(lineAt(afterSecond, afterThird), code))
                return pos;
        }
        // Otherwise the scan moves one line forward, so a match can start on any line, even a
        // value line.
        pos = afterFirst;
    }
    return end;
}

} // namespace cadengine
