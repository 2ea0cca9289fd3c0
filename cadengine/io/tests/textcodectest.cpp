/*
 * Tests TextCodec in three ways. Code-page names must map to iconv names, with CP1252 for unknown
 * names and for names iconv cannot open. Encoding a UTF-8 string must give the expected file bytes
 * or \U+ escapes, and decoding must return the string. Bytes the page cannot convert must survive
 * decoding.
 */
#include "textcodec.h"

#include <gtest/gtest.h>

using namespace cadengine;

TEST(TextCodec, CodePageNamesMapToIconv) {
    EXPECT_EQ(TextCodec::iconvNameOf("ANSI_936"), "GBK");
    EXPECT_EQ(TextCodec::iconvNameOf("ansi_1252"), "CP1252");
    EXPECT_EQ(TextCodec::iconvNameOf("ANSI_932"), "CP932");
    EXPECT_EQ(TextCodec::iconvNameOf("DOS850"), "CP850");
    EXPECT_EQ(TextCodec::iconvNameOf("nonsense"), "CP1252");
    EXPECT_EQ(TextCodec("ANSI_99999").iconvName(), "CP1252") << "a code page iconv lacks falls back";
}

TEST(TextCodec, EncodingEscapesWhatTheCodePageLacksAndDecodingRestoresIt) {
    struct Case {
        std::string codePage, text, encoded;
    };
    const std::vector<Case> cases = {
        {"ANSI_936", "中文", "\xD6\xD0\xCE\xC4"},
        {"ANSI_1252", "café", "caf\xE9"},
        {"ANSI_1252", "中", "\\U+4E2D"},
        {"ANSI_1252", "\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},
        {"UTF-8", "中文", "中文"},
        {"ANSI_1252", "plain", "plain"},
    };
    for (const Case &c : cases) {
        TextCodec codec(c.codePage);
        std::string encoded, decoded;
        codec.encode(c.text, encoded);
        EXPECT_EQ(encoded, c.encoded) << c.codePage << " " << c.text;
        codec.decode(encoded, decoded);
        EXPECT_EQ(decoded, c.text) << c.codePage;
    }
}

TEST(TextCodec, BytesTheCodePageCannotMapAreKeptNotDropped) {
    TextCodec codec("ANSI_936");
    std::string decoded;
    // The expected result shows the conversion of this value failing. Every byte, 'a' and 'b'
    // included, is then read as its Latin-1 character, so 0xFF comes back as two UTF-8 bytes.
    codec.decode("a\xFF"
                 "b",
                 decoded);
    EXPECT_EQ(decoded, "a\xC3\xBF"
                       "b");
}
