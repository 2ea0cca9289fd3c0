/*
 * Turns the bytes after the binary DXF sentinel into the same code and value pairs an ASCII file
 * would give, so that RecordBuilder can build records from either kind of file. run first decides
 * from the file's opening bytes whether group codes take one or two bytes, then repeats readCode
 * and readValue until the data ends or a 0/EOF group appears. readValue picks the size and
 * decoding of each value from the group code: fixed-size numbers, length-prefixed bytes, or
 * NUL-terminated text decoded by the shared TextCodec. Running out of data in the middle of a
 * group stops the run with an error at that group's offset.
 */
#include "binarydxftokenizer.h"

#include "groupvaluetype.h"
#include "recordbuilder.h"
#include "textcodec.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace cadengine {

namespace {

// Copies sizeof(T) bytes at pos into value and moves pos past them; leaves both unchanged and
// returns false when fewer bytes remain.
template <typename T> bool take(std::string_view data, size_t &pos, T &value) {
    if (data.size() - pos < sizeof(T))
        return false;
    std::memcpy(&value, data.data() + pos, sizeof(T)); // files are little-endian, as is every target here
    pos += sizeof(T);
    return true;
}

// std::to_chars without a format gives the shortest text that reads back to the same double, and
// plain decimal for integers; 40 chars is enough for any of the types passed here.
template <typename T> void appendNumber(std::string &out, T value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

// In narrow mode a code byte of 255 means the real code follows as a 16-bit value, so the bytes FF
// E8 03 read as code 1000 and take three bytes in all.
bool BinaryDxfTokenizer::readCode(size_t &pos, int &code) const {
    if (m_wideCodes) {
        int16_t wide;
        if (!take(m_data, pos, wide))
            return false;
        code = wide;
        return true;
    }
    uint8_t narrow;
    if (!take(m_data, pos, narrow))
        return false;
    if (narrow != 255) {
        code = narrow;
        return true;
    }
    int16_t wide;
    if (!take(m_data, pos, wide))
        return false;
    code = wide;
    return true;
}

// The group code alone decides how many bytes the value uses, so a wrong type here shifts every
// later group out of step.
bool BinaryDxfTokenizer::readValue(size_t &pos, int code, std::string &value) {
    value.clear();
    switch (groupValueType(code)) {
    case GroupValueType::Double: {
        double number;
        if (!take(m_data, pos, number))
            return false;
        appendNumber(value, number);
        return true;
    }
    case GroupValueType::Int16: {
        int16_t number;
        if (!take(m_data, pos, number))
            return false;
        appendNumber(value, number);
        return true;
    }
    case GroupValueType::Int32: {
        int32_t number;
        if (!take(m_data, pos, number))
            return false;
        appendNumber(value, number);
        return true;
    }
    case GroupValueType::Int64: {
        int64_t number;
        if (!take(m_data, pos, number))
            return false;
        appendNumber(value, number);
        return true;
    }
    case GroupValueType::Bool: {
        uint8_t flag;
        if (!take(m_data, pos, flag))
            return false;
        appendNumber(value, int(flag));
        return true;
    }
    case GroupValueType::Bytes: {
        // A chunk holds at most 255 bytes because its length is one byte; each byte becomes two
        // upper-case hex digits, so 0x3C becomes "3C".
        uint8_t length;
        if (!take(m_data, pos, length) || m_data.size() - pos < length)
            return false;
        static const char hex[] = "0123456789ABCDEF";
        for (size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<uint8_t>(m_data[pos + i]);
            value.push_back(hex[byte >> 4]);
            value.push_back(hex[byte & 15]);
        }
        pos += length;
        return true;
    }
    case GroupValueType::Text:
        break;
    }
    // Text runs up to the next NUL; with no NUL left the group is incomplete and the read fails;
    // the NUL itself is skipped.
    const size_t stop = m_data.find('\0', pos);
    if (stop == std::string_view::npos)
        return false;
    m_codec.decode(m_data.substr(pos, stop - pos), value);
    pos = stop + 1;
    return true;
}

void BinaryDxfTokenizer::run(TokenizedPart &part) {
    RecordBuilder builder(part);
    // Reading starts right after the 22-byte sentinel.
    size_t pos = sentinel.size();
    // Files before R13 write one-byte group codes: the first "SECTION" then starts one byte in.
    m_wideCodes = !(m_data.size() > pos + 1 && m_data[pos + 1] == 'S');
    std::string value;
    while (pos < m_data.size()) {
        const size_t start = pos;
        int code = 0;
        if (!readCode(pos, code) || !readValue(pos, code, value)) {
            part.ok = false;
            // errorLine holds the byte offset where the failing group began, not a line number.
            part.errorLine = start;
            part.error = "the binary data ends inside a group";
            return;
        }
        builder.add(code, value);
        // Groups after the EOF marker are left unread, and sawEof tells the caller that the marker
        // was found.
        if (code == 0 && value == "EOF") {
            part.sawEof = true;
            break;
        }
    }
    // lines holds the number of bytes consumed, counted from the start of the data including the
    // sentinel.
    part.lines = pos;
    builder.finish();
}

} // namespace cadengine
