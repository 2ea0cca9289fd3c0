#pragma once

#include <string>
#include <string_view>

namespace cadengine {

// Turns a file's text into UTF-8 and back: a Windows code page (the
// $DWGCODEPAGE of files before 2007, through iconv) or UTF-8, and the
// "\U+XXXX" escapes with which files name characters their code page lacks.
// Not shared between threads: each reader part owns one.
class TextCodec {
public:
    // "ANSI_936", "ANSI_1252", ... or "UTF-8"; an unknown name falls back to ANSI_1252.
    explicit TextCodec(const std::string &codePage);
    ~TextCodec();
    TextCodec(const TextCodec &) = delete;
    TextCodec &operator=(const TextCodec &) = delete;

    bool isUtf8() const { return m_utf8; }
    const std::string &iconvName() const { return m_iconvName; }

    // Appends the UTF-8 form of a file value to out.
    void decode(std::string_view value, std::string &out);
    // Appends the file form of a UTF-8 value to out; what the code page lacks becomes "\U+XXXX".
    void encode(std::string_view value, std::string &out);

    // Whether decode would change this value (non-ASCII bytes or a "\U+" escape).
    static bool needsDecoding(std::string_view value);
    static std::string iconvNameOf(const std::string &codePage);
    // Replaces "\U+XXXX" (exactly four hex digits) with the character.
    static void decodeEscapes(std::string_view value, std::string &out);
    static bool validUtf8(std::string_view value);

private:
    bool convert(void *handle, std::string_view in, std::string &out);

    bool m_utf8 = false;
    std::string m_iconvName;
    void *m_toUtf8 = nullptr;
    void *m_fromUtf8 = nullptr;
    std::string m_scratch;
};

} // namespace cadengine
