/*
 * Checks three things. The channel emits raised and returns true only for subscribed events. Event
 * documents are wrapped in the host's XML envelope, and awkward text in them survives a parse. The
 * table of event names is fixed.
 */
#include "protocol/eventchannel.h"
#include "protocol/engineevent.h"
#include "xmlwalk.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace cadengine;

TEST(EventChannel, RaisesOnlySubscribedEvents) {
    EventChannel events(nullptr);
    QSignalSpy spy(&events, &EventChannel::raised);
    EXPECT_FALSE(events.raise(EngineEvent::MenuContextClick));
    events.subscribe(EngineEvent::MenuContextClick, true);
    EXPECT_TRUE(events.raise(EngineEvent::MenuContextClick));
    events.subscribe(EngineEvent::MenuContextClick, false);
    EXPECT_FALSE(events.raise(EngineEvent::MenuContextClick));
    EXPECT_EQ(spy.count(), 1);
}

TEST(EventChannel, ButtonClickIsReadByPosition) {
    // The caption mixes non-ASCII text, quotes, an ampersand and angle brackets, so it only
    // survives the round trip if the document encodes them.
    const QString caption = QStringLiteral("批量转\"PDF\" & <co>");
    const QString text = EngineEvent::document(
        EngineEvent::MenuButtonClick, XmlNode("Button").set("caption", caption).set("handle", "0x1001"));
    EXPECT_TRUE(
        text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\"><"));
    EXPECT_TRUE(text.endsWith("\r\n</cadsofttools>"));
    const auto document = xmlwalk::parse(text);
    ASSERT_TRUE(document);
    // The element at depth 2 carries the Instruction attribute, and the Button node with caption
    // and handle is found one level deeper.
    const tinyxml2::XMLElement *event = xmlwalk::descend(*document, 2);
    EXPECT_EQ(xmlwalk::attribute(event, "Instruction"), "OnMenuButtonClick");
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*document, 3), "caption"), caption);
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*document, 3), "handle"), "0x1001");
}

TEST(EventChannel, KnowsTheSeventeenEvents) {
    EXPECT_EQ(EngineEvent::names().size(), 17);
    EXPECT_EQ(EngineEvent::names().at(8), "OnLayoutBeforeChange");
    EXPECT_EQ(EngineEvent::names().at(10), "OnMenuButtonClick");
    EXPECT_EQ(EngineEvent::names().at(11), "OnMenuContextClick");
    EXPECT_TRUE(EngineEvent::isKnown("OnApplicationExeption"));
    // Names are matched case-sensitively, so the lowercase form is not known.
    EXPECT_FALSE(EngineEvent::isKnown("onmenubuttonclick"));
}
