#include "cglobal.h"
#include "comerror.h"
#include "fakecommandinterface.h"
#include "qvexmoor.h"

#include <gtest/gtest.h>

namespace {
const QString header =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
const QString footer = QStringLiteral("\r\n</cadsofttools>");

QString document(const QString &body) {
    return header + body + footer;
}

struct Bridge {
    FakeCommandInterface engine;
    QVexmoor vexmoor{&engine};
    Bridge() { engine.requests.clear(); }
};
} // namespace

TEST(QVexmoor, SendXmlWrapsTheBodyInTheEnvelopeAndReturnsTheReply) {
    Bridge bridge;
    bridge.engine.answer = [](const QString &) { return QStringLiteral("<reply/>"); };
    EXPECT_EQ(bridge.vexmoor.sendXml(L"<getdrawingslist/>"), L"<reply/>");
    ASSERT_EQ(bridge.engine.requests.size(), 1);
    EXPECT_EQ(bridge.engine.requests.at(0), document(QStringLiteral("<getdrawingslist/>")));
}

TEST(QVexmoor, DoCommandBuildsOneDocumentPerCall) {
    const QString nl = QStringLiteral("\r\n  ");
    const struct {
        const char *name;
        QString commands;
        QString body;
    } cases[] = {
        {"single line", "SetLanguage English", nl + "<command text=\"SetLanguage English\"/>"},
        {"answer word joins its line", "CommandLine,on",
         nl + "<command text=\"CommandLine\"/><command text=\"on\"/>"},
        {"answer word is trimmed", "CommandLine, on ",
         nl + "<command text=\"CommandLine\"/><command text=\"on\"/>"},
        {"capital On is a command", "CommandLine,On",
         nl + "<command text=\"CommandLine\"/>" + nl + "<command text=\"On\"/>"},
        {"all answer words", "a,off,b,true,c,false",
         nl + "<command text=\"a\"/><command text=\"off\"/>" + nl +
             "<command text=\"b\"/><command text=\"true\"/>" + nl +
             "<command text=\"c\"/><command text=\"false\"/>"},
        {"comma in a path splits", "shxdefaultpath /a,b/",
         nl + "<command text=\"shxdefaultpath /a\"/>" + nl + "<command text=\"b/\"/>"},
        {"empty parts stay", "a,,b",
         nl + "<command text=\"a\"/>" + nl + "<command text=\"\"/>" + nl + "<command text=\"b\"/>"},
        {"empty argument", "", nl + "<command text=\"\"/>"},
        {"quotes are not escaped", "say \"hi\" &quot;", nl + "<command text=\"say \"hi\" &quot;\"/>"},
    };
    for (const auto &c : cases) {
        Bridge bridge;
        bridge.vexmoor.doCommand(c.commands);
        ASSERT_EQ(bridge.engine.requests.size(), 1) << c.name;
        EXPECT_EQ(bridge.engine.requests.at(0), document(c.body)) << c.name;
    }
}

TEST(QVexmoor, AFailingCommandCallRaisesComErrorWithCodeAndInterface) {
    Bridge bridge;
    bridge.engine.failAfter = 0;
    try {
        bridge.vexmoor.doCommand(QStringLiteral("Open"));
        FAIL() << "no ComError";
    } catch (const ComError &error) {
        EXPECT_LT(error.error(), 0);
        EXPECT_EQ(error.interfaceId(), QVexmoor::interfaceId());
    }
}

TEST(QVexmoor, ANullReplyIsEmptyText) {
    Bridge bridge;
    EXPECT_EQ(bridge.vexmoor.sendXml(L"<x/>"), L"");
}
