#pragma once

#include "tokenizedpart.h"

#include <string>
#include <string_view>

namespace cadengine {

class TextCodec;

// Reads a binary DXF file (after its 22-byte sentinel) into records. Values
// become the text an ASCII file would hold: numbers in their shortest exact
// form, binary chunks as hexadecimal.
class BinaryDxfTokenizer {
public:
    static constexpr std::string_view sentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

    BinaryDxfTokenizer(std::string_view data, TextCodec &codec) : m_data(data), m_codec(codec) {}
    // errorLine in the part is the byte offset where reading stopped.
    void run(TokenizedPart &part);

private:
    bool readCode(size_t &pos, int &code) const;
    bool readValue(size_t &pos, int code, std::string &value);

    std::string_view m_data;
    TextCodec &m_codec;
    bool m_wideCodes = true;
};

} // namespace cadengine
