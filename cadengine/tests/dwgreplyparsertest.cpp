/*
 * Checks DwgReplyParser against a table of byte streams, each an "ok <length>" or "error <code>
 * <length>" header line followed by that many body bytes. Every case is fed once whole and once a
 * byte at a time and must end in the same state and reply, so results cannot depend on how the
 * input is split. Further tests feed answers in sequence and show that Broken does not recover.
 */
#include "io/dwg/dwgreplyparser.h"

#include <gtest/gtest.h>

using namespace cadengine;

namespace {

using State = DwgReplyParser::State;

// One stream and what the parser must report for it; converted, code and body are compared only
// when state is Complete.
struct Case {
    const char *name;
    QByteArray stream;
    State state;
    bool converted;
    int code;
    QByteArray body;
};

// The header rules these rows set: a length of decimal digits only, with no sign, at most ten
// digits and at most 1 GB (1073741825 is one past 2^30). Codes 0 and 300 are refused, as are
// double spaces and a carriage return. Bytes that follow a complete answer before take() also make
// the stream Broken.
const Case cases[] = {
    {"drawing", "ok 5\n0\nEOF", State::Complete, true, 0, "0\nEOF"},
    {"refusal", "error 4 7\ndamaged", State::Complete, false, 4, "damaged"},
    {"empty drawing", "ok 0\n", State::Complete, true, 0, ""},
    {"body still coming", "ok 5\n0\nE", State::Incomplete, false, 0, ""},
    {"header still coming", "ok 5", State::Incomplete, false, 0, ""},
    {"nothing yet", "", State::Incomplete, false, 0, ""},
    {"more than one answer", "ok 1\nxok 1\ny", State::Broken, false, 0, ""},
    {"unknown word", "okay 1\nx", State::Broken, false, 0, ""},
    {"negative length", "ok -1\n", State::Broken, false, 0, ""},
    {"length with a sign", "ok +1\nx", State::Broken, false, 0, ""},
    {"length beyond 1 GB", "ok 1073741825\n", State::Broken, false, 0, ""},
    {"length of eleven digits", "ok 00000000001\nx", State::Broken, false, 0, ""},
    {"code zero", "error 0 1\nx", State::Broken, false, 0, ""},
    {"code beyond a byte", "error 300 1\nx", State::Broken, false, 0, ""},
    {"refusal without code", "error 1\nx", State::Broken, false, 0, ""},
    {"header without end", QByteArray(DwgReplyParser::longestHeader + 1, 'o'), State::Broken, false, 0, ""},
    {"two spaces", "ok  1\nx", State::Broken, false, 0, ""},
    {"carriage return", "ok 1\r\nx", State::Broken, false, 0, ""},
};

// For Broken, a non-empty problem() is required; for Complete, take() is called once and its reply
// compared field by field.
void expect(DwgReplyParser &parser, const Case &c) {
    EXPECT_EQ(parser.state(), c.state);
    if (c.state == State::Broken) {
        EXPECT_FALSE(parser.problem().isEmpty());
    }
    if (c.state != State::Complete)
        return;
    const DwgReply reply = parser.take();
    EXPECT_EQ(reply.converted, c.converted);
    EXPECT_EQ(reply.code, c.code);
    EXPECT_EQ(reply.body, c.body);
}

} // namespace

TEST(DwgReplyParser, ReadsAnswersWhole) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DwgReplyParser parser;
        parser.feed(c.stream.constData(), c.stream.size());
        expect(parser, c);
    }
}

TEST(DwgReplyParser, ReadsAnswersByteByByte) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DwgReplyParser parser;
        for (const char byte : c.stream)
            parser.feed(&byte, 1);
        expect(parser, c);
    }
}

TEST(DwgReplyParser, ReadsOneAnswerAfterAnother) {
    DwgReplyParser parser;
    // Thirteen bytes are the ten-byte header "error 5 3\n" plus the three-byte body. take() then
    // returns the parser to Incomplete, so the next answer can follow.
    parser.feed("error 5 3\nnot", 13);
    ASSERT_EQ(parser.state(), State::Complete);
    EXPECT_EQ(parser.take().code, 5);
    EXPECT_EQ(parser.state(), State::Incomplete);
    parser.feed("ok 2\nAB", 7);
    ASSERT_EQ(parser.state(), State::Complete);
    const DwgReply reply = parser.take();
    EXPECT_TRUE(reply.converted);
    EXPECT_EQ(reply.body, "AB");
}

TEST(DwgReplyParser, ABrokenStreamStaysBroken) {
    DwgReplyParser parser;
    parser.feed("nonsense\n", 9);
    ASSERT_EQ(parser.state(), State::Broken);
    // Once Broken, later valid input is ignored and take() yields an empty body.
    parser.feed("ok 1\nx", 6);
    EXPECT_EQ(parser.state(), State::Broken);
    EXPECT_EQ(parser.take().body, QByteArray());
}
