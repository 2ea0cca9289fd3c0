/*
 * Table-driven checks of two paths for DXF strings. TextDecoder turns raw bytes into text by file
 * version and code page, expanding \U+ and \M+ escapes and %% control codes. MTextFormat::plain
 * strips MTEXT formatting down to plain lines.
 */
#include "io/mtextformat.h"
#include "io/textdecoder.h"

#include <gtest/gtest.h>

using namespace cadengine;

// Rows show these rules: \U+ takes exactly four hex digits, a malformed escape stays literal,
// 100%%% gives 100%, the AC1018 row keeps 50%% as it is, and an unknown code page name still
// decodes. A fresh decoder per row keeps the version and code page from carrying over.
TEST(TextDecoder, DecodesCodePagesEscapesAndControlCodes) {
    const struct {
        const char *version;
        const char *codePage;
        std::string raw;
        QString expected;
    } table[] = {
        {"AC1015", "ANSI_1252", "plain", QStringLiteral("plain")},
        {"AC1009", "ANSI_936", "\xd6\xd0\xce\xc4", QStringLiteral("中文")},
        {"AC1015", "ANSI_932", "\x93\xfa\x96\x7b", QStringLiteral("日本")},
        {"AC1015", "ANSI_1252", "\\U+00e9t\\U+D83D\\U+DE00",
         QStringLiteral("ét") + QString::fromUcs4(U"\U0001F600")},
        // Exactly four digits: a hex digit right after an escape is text.
        {"AC1015", "ANSI_1252", "\\U+5E03\\U+5C402", QStringLiteral("布局2")},
        {"AC1015", "ANSI_1252", "\\U+00C4E\\U+00e9f", QStringLiteral("ÄEéf")},
        {"AC1015", "ANSI_1252", "\\U+1F600", QString(QChar(0x1F60)) + "0"},
        {"AC1015", "ANSI_1252", "\\M+5D6D0\\M+193FA", QStringLiteral("中日")},
        {"AC1015", "ANSI_1252", "\\U+zz not an escape", QStringLiteral("\\U+zz not an escape")},
        {"AC1015", "ANSI_1252", "45%%d %%p0.1 %%c8 100%%% %%uunder%%u %%065",
         QStringLiteral("45° ±0.1 Ø8 100% under A")},
        {"AC1018", "ANSI_1252", "50%%", QStringLiteral("50%%")},
        {"AC1021", "ANSI_936", "\xe4\xb8\xad", QStringLiteral("中")},
        {"AC1015", "no such page", "caf\xc3\xa9", QStringLiteral("café")},
    };
    for (const auto &row : table) {
        TextDecoder decoder;
        decoder.setVersion(row.version);
        decoder.setCodePage(row.codePage);
        EXPECT_EQ(decoder.decodeText(row.raw), row.expected) << row.raw;
    }
    // A decoder left at its defaults and called through decode, the path for names, passes control
    // codes through untouched.
    TextDecoder names;
    EXPECT_EQ(names.decode("A%%dB"), "A%%dB") << "names keep control codes";
}

TEST(MTextFormat, ReducesFormattingToPlainLines) {
    const struct {
        QString content;
        QString expected;
    } table[] = {
        {"plain", "plain"},
        {"one\\Ptwo\\Pthree", "one\ntwo\nthree"},
        {"{\\fArial|b1|i0|c0|p34;Bold} and {\\H2.5x;\\C1;red}", "Bold and red"},
        {"\\A1;\\pxi-3,l3;\\Q15;\\W0.8;\\T1.1;\\c255;x", "x"},
        {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", "under over strike"},
        {"1\\S1/2; and \\S3#4; and \\S+0.1^-0.2; and \\S^2;", "11/2 and 3/4 and +0.1/-0.2 and 2"},
        {"a\\\\b \\{c\\} d\\~e", "a\\b {c} d e"},
        {"tab^Iend^Jnext", "tab end\nnext"},
        {"col\\Nbreak", "col\nbreak"},
        {"unterminated \\fArial", "unterminated "},
    };
    for (const auto &row : table)
        EXPECT_EQ(MTextFormat::plain(row.content), row.expected) << row.content.toStdString();
}
