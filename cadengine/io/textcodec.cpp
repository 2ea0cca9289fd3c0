/*
 * Converts text between a file's code page and UTF-8 through two iconv handles, one per direction,
 * opened once per codec. Decoding keeps valid UTF-8 as it is. Otherwise it converts the whole
 * value through iconv, and if that fails it reads each byte as Latin-1; \U+XXXX escapes are
 * resolved in the result either way. Encoding converts one non-ASCII character at a time and
 * writes a \U+ escape, or a surrogate pair of them, for any the page cannot hold. decode reuses
 * the member buffer m_scratch between calls.
 */
#include "textcodec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace cadengine {

namespace {

const iconv_t invalid = reinterpret_cast<iconv_t>(-1);

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Picks one to four bytes by the range of cp; for example 0x4E2D lies in 0x800..0xFFFF and becomes
// 0xE4 0xB8 0xAD.
void appendUtf8(uint32_t cp, std::string &out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// Length of the UTF-8 sequence at value[i] and its code point; 0 when it is not valid.
size_t utf8Char(std::string_view value, size_t i, uint32_t &cp) {
    const auto c = static_cast<unsigned char>(value[i]);
    size_t length;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xe0) == 0xc0) {
        length = 2, cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        length = 3, cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        length = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > value.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(value[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3f);
    }
    // Indexed by sequence length; rejects overlong forms such as 0xC0 0x80 for 0, values past
    // 0x10FFFF, and UTF-16 surrogate values.
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return length;
}

// Always writes exactly four hex digits, so only values up to 0xFFFF fit; encode splits larger
// ones into surrogates first.
void appendEscape(uint32_t cp, std::string &out) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(hex[(cp >> shift) & 0xf]);
}

} // namespace

// Only ASCII letters are uppercased. ANSI_ numbers become CP plus the number unless listed, e.g.
// ANSI_1252 gives CP1252, and DOS850 gives CP850. Anything unmatched gives CP1252; whether iconv
// knows the result is checked only by the constructor.
std::string TextCodec::iconvNameOf(const std::string &codePage) {
    std::string name;
    for (const char c : codePage)
        name.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    if (name == "UTF-8" || name == "UTF8")
        return "UTF-8";
    if (name.rfind("ANSI_", 0) == 0) {
        const std::string number = name.substr(5);
        if (number == "936")
            return "GBK";
        if (number == "932")
            return "CP932";
        if (number == "949")
            return "CP949";
        if (number == "950")
            return "BIG5";
        if (number == "1361")
            return "JOHAB";
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            return "CP" + number;
    }
    if (name.rfind("DOS", 0) == 0 && name.size() > 3)
        return "CP" + name.substr(3);
    if (name == "GB2312")
        return "GBK";
    if (name == "BIG5")
        return "BIG5";
    return "CP1252";
}

TextCodec::TextCodec(const std::string &codePage) : m_iconvName(iconvNameOf(codePage)) {
    m_utf8 = m_iconvName == "UTF-8";
    if (m_utf8)
        return;
    iconv_t to = iconv_open("UTF-8", m_iconvName.c_str());
    iconv_t from = iconv_open(m_iconvName.c_str(), "UTF-8");
    // Both directions must open; otherwise the one that opened is closed, both are reopened for
    // CP1252, and m_iconvName changes so iconvName reports the page really in use.
    if (to == invalid || from == invalid) {
        if (to != invalid)
            iconv_close(to);
        if (from != invalid)
            iconv_close(from);
        m_iconvName = "CP1252";
        to = iconv_open("UTF-8", "CP1252");
        from = iconv_open("CP1252", "UTF-8");
    }
    // If even CP1252 fails the handles stay null: decode then reads bytes as Latin-1 and encode
    // escapes every non-ASCII character.
    m_toUtf8 = to == invalid ? nullptr : to;
    m_fromUtf8 = from == invalid ? nullptr : from;
}

TextCodec::~TextCodec() {
    if (m_toUtf8)
        iconv_close(static_cast<iconv_t>(m_toUtf8));
    if (m_fromUtf8)
        iconv_close(static_cast<iconv_t>(m_fromUtf8));
}

// A backslash that starts no escape still returns true; decode then copies it unchanged.
bool TextCodec::needsDecoding(std::string_view value) {
    for (const char c : value)
        if ((c & 0x80) || c == '\\')
            return true;
    return false;
}

bool TextCodec::validUtf8(std::string_view value) {
    uint32_t cp;
    for (size_t i = 0; i < value.size();) {
        const size_t length = utf8Char(value, i, cp);
        if (!length)
            return false;
        i += length;
    }
    return true;
}

namespace {

// The code point of a "\U+XXXX" escape at value[i], or -1.
long escapeAt(std::string_view value, size_t i) {
    // All seven characters must lie inside value; the digit count is fixed at four, so a fifth hex
    // digit stays as text.
    if (i + 6 >= value.size() || value[i] != '\\' || (value[i + 1] != 'U' && value[i + 1] != 'u') ||
        value[i + 2] != '+')
        return -1;
    long cp = 0;
    for (size_t k = 3; k < 7; ++k) {
        const int digit = hexDigit(value[i + k]);
        if (digit < 0)
            return -1;
        cp = cp * 16 + digit;
    }
    return cp;
}

} // namespace

void TextCodec::decodeEscapes(std::string_view value, std::string &out) {
    for (size_t i = 0; i < value.size(); ++i) {
        long cp = escapeAt(value, i);
        // A high surrogate joins a low surrogate escape right after it: \U+D83D\U+DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four UTF-8 bytes.
        if (cp >= 0xd800 && cp <= 0xdbff) {
            const long low = escapeAt(value, i + 7);
            if (low >= 0xdc00 && low <= 0xdfff) {
                appendUtf8(uint32_t(0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00)), out);
                // Adding 13 plus the loop's ++i skips both seven-character escapes; the 6 below
                // likewise skips one.
                i += 13;
                continue;
            }
        }
        // A lone surrogate is no character: the escape stays as written.
        if (cp >= 0 && (cp < 0xd800 || cp > 0xdfff)) {
            appendUtf8(uint32_t(cp), out);
            i += 6;
            continue;
        }
        out.push_back(value[i]);
    }
}

bool TextCodec::convert(void *handle, std::string_view in, std::string &out) {
    // The call with null buffers resets the handle's shift state, so an earlier failed call cannot
    // affect this one.
    iconv(static_cast<iconv_t>(handle), nullptr, nullptr, nullptr, nullptr);
    char *source = const_cast<char *>(in.data());
    size_t left = in.size();
    const size_t start = out.size();
    out.resize(start + in.size() * 4 + 8);
    char *target = &out[start];
    size_t room = out.size() - start;
    const size_t result = iconv(static_cast<iconv_t>(handle), &source, &left, &target, &room);
    out.resize(out.size() - room);
    // Success needs no error and all input consumed; on failure out is cut back to its length on
    // entry, so the caller can write a fallback in its place.
    if (result != size_t(-1) && left == 0)
        return true;
    out.resize(start);
    return false;
}

void TextCodec::decode(std::string_view value, std::string &out) {
    if (!needsDecoding(value)) {
        out.append(value);
        return;
    }
    m_scratch.clear();
    // Valid UTF-8 is taken as it is: many writers put UTF-8 into older files whatever their code page says.
    if (m_utf8 || validUtf8(value) || !m_toUtf8 || !convert(m_toUtf8, value, m_scratch)) {
        m_scratch.clear();
        if (m_utf8 || validUtf8(value)) {
            m_scratch.assign(value);
        } else {
            // Bytes the code page cannot map are kept as their Latin-1 characters, never dropped.
            for (const char c : value)
                appendUtf8(static_cast<unsigned char>(c), m_scratch);
        }
    }
    decodeEscapes(m_scratch, out);
}

void TextCodec::encode(std::string_view value, std::string &out) {
    bool ascii = true;
    for (const char c : value)
        ascii = ascii && !(c & 0x80);
    if (ascii || m_utf8) {
        out.append(value);
        return;
    }
    uint32_t cp;
    for (size_t i = 0; i < value.size();) {
        const size_t length = utf8Char(value, i, cp);
        // A byte starting no valid sequence becomes '?', and only that byte is skipped.
        if (!length) {
            out.push_back('?');
            ++i;
            continue;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (!m_fromUtf8 || !convert(m_fromUtf8, value.substr(i, length), out)) {
            // A value above 0xFFFF does not fit four hex digits, so it goes out as a high and a
            // low surrogate escape, which decodeEscapes joins back.
            if (cp > 0xffff) {
                cp -= 0x10000;
                appendEscape(0xd800 + (cp >> 10), out);
                appendEscape(0xdc00 + (cp & 0x3ff), out);
            } else {
                appendEscape(cp, out);
            }
        }
        i += length;
    }
}

} // namespace cadengine
