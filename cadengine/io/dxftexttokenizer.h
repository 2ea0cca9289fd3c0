#pragma once

#include "tokenizedpart.h"

#include <string_view>

namespace cadengine {

class TextCodec;

// Reads the groups of an ASCII DXF stretch, [begin, end) of the text, into
// records. Lines end in LF, CR LF or CR alone; a line may be of any length.
class DxfTextTokenizer {
public:
    DxfTextTokenizer(std::string_view text, char lineEnd, TextCodec &codec)
        : m_text(text), m_lineEnd(lineEnd), m_codec(codec) {}

    void run(size_t begin, size_t end, TokenizedPart &part);

    // The line end the text uses: '\n' (also for CR LF) or '\r'.
    static char detectLineEnd(std::string_view text);
    // The start of the first line at or after `from` that begins a record
    // ("0" then a type name then a group code); end when there is none.
    static size_t recordStartAfter(std::string_view text, size_t from, size_t end, char lineEnd);
    static bool parseCode(std::string_view line, int &code);

private:
    bool nextLine(size_t &pos, size_t end, std::string_view &line) const;

    std::string_view m_text;
    char m_lineEnd;
    TextCodec &m_codec;
    std::string m_decoded;
};

} // namespace cadengine
