/*
 * Tests asQString, which turns a Json::Value into a QString. Strings give their UTF-8 text, null
 * gives a null QString, numbers and booleans give their plain spelling, and arrays and objects
 * give compact JSON with no spaces.
 */
#include "jsonvalue.h"

#include <gtest/gtest.h>

TEST(JsonValueTest, AsQStringGivesReadableText) {
    Json::Value array(Json::arrayValue);
    array.append(1);
    array.append("a");
    Json::Value object(Json::objectValue);
    object["k"] = 0.5;
    const struct {
        Json::Value value;
        QString text;
    } cases[] = {
        {Json::Value("\xe4\xb8\xad\xe6\x96\x87"), QString::fromUtf8("中文")},
        {Json::Value(), QString()},
        {Json::Value(42), "42"},
        {Json::Value(-7), "-7"},
        {Json::Value(Json::UInt64(18446744073709551615ull)), "18446744073709551615"},
        {Json::Value(true), "true"},
        {Json::Value(0.1), "0.1"},
        {array, "[1,\"a\"]"},
        {object, "{\"k\":0.5}"},
    };
    // The largest UInt64 must print all 20 digits, not wrap to a negative value; 0.1 must print in
    // its shortest form.
    for (const auto &c : cases)
        EXPECT_EQ(asQString(c.value), c.text) << c.value.toStyledString();
}

TEST(JsonValueTest, KeepsEmbeddedNul) {
    // The value is built from a pointer pair, so the inner NUL counts: the result must be three
    // characters, not stop after 'a'.
    const char text[] = {'a', '\0', 'b'};
    EXPECT_EQ(asQString(Json::Value(text, text + 3)), QString::fromUtf8(text, 3));
}
