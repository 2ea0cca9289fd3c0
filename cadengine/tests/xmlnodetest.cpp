/*
 * Checks how XmlNode writes documents: nested and empty elements, escaped attribute characters,
 * and attribute values that come back unchanged when tinyxml2 parses them through xmlwalk.
 */
#include "protocol/xmlnode.h"
#include "xmlwalk.h"

#include <gtest/gtest.h>

using namespace cadengine;

TEST(XmlNode, WritesNestedElements) {
    XmlNode root("a");
    root.set("x", "1").add(XmlNode("b")).add(XmlNode("c").set("y", "<&>"));
    EXPECT_EQ(root.toString(), "<a x=\"1\"><b/><c y=\"&lt;&amp;&gt;\"/></a>");
}

TEST(XmlNode, AttributeValuesRoundTrip) {
    // The values cover markup characters, tabs and line breaks, leading and trailing spaces,
    // characters outside the BMP, text that looks like an entity, and control characters.
    const QString values[] = {"&<>\"'",
                              "a\tb\r\nc\nd",
                              "  leading and trailing  ",
                              "中文 ✓ \U0001F600",
                              "&amp; stays literal",
                              QString("\x01\x1f")};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        const auto document = xmlwalk::parse(XmlNode("e").set("v", value).toString());
        ASSERT_TRUE(document);
        EXPECT_EQ(xmlwalk::attribute(document->RootElement(), "v"), value);
    }
}
