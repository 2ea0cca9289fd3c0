/*
 * Tests QVexmoor mostly against FakeCommandInterface, which records each request document and
 * answers through a settable function. One test runs against the real engine control hosted in a
 * QAxWidget, to see an event subscription turned off and on again.
 */
#include "cglobal.h"
#include "comerror.h"
#include "engineevent.h"
#include "fakecommandinterface.h"
#include "qaxwidget.h"
#include "qvexmoor.h"
#include "scopedenv.h"

#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The envelope is written out in full here, so a change to the contract's header or footer fails
// these tests.
const QString header =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
const QString footer = QStringLiteral("\r\n</cadsofttools>");

QString document(const QString &body) {
    return header + body + footer;
}

struct Bridge {
    FakeCommandInterface engine;
    QVexmoor vexmoor{&engine};
    // The constructor already sends configuration and button requests; clearing them leaves each
    // test with only its own.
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
    // The cases cover the splitting rules. Only lower-case answer words join the line before them,
    // a comma inside a path still splits, empty parts and an empty argument each give an empty
    // command, and quotes pass through unescaped.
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
        // A fresh bridge for each case, so exactly one request is expected.
        Bridge bridge;
        bridge.vexmoor.doCommand(c.commands);
        ASSERT_EQ(bridge.engine.requests.size(), 1) << c.name;
        EXPECT_EQ(bridge.engine.requests.at(0), document(c.body)) << c.name;
    }
}

TEST(QVexmoor, AFailingCommandCallRaisesComErrorWithCodeAndInterface) {
    Bridge bridge;
    // With failAfter at 0 the next call fails, so the doCommand below must throw.
    bridge.engine.failAfter = 0;
    try {
        bridge.vexmoor.doCommand(QStringLiteral("Open"));
        FAIL() << "no ComError";
    } catch (const ComError &error) {
        EXPECT_LT(error.error(), 0);
        EXPECT_EQ(error.interfaceId(), QVexmoor::interfaceId());
    }
}

TEST(QVexmoor, TheUtf16ReplyBecomesWideTextWholeCharacters) {
    Bridge bridge;
    // A surrogate pair is one wide character here.
    bridge.engine.answer = [](const QString &) {
        return QString::fromUtf8("<r f=\"图纸 \xF0\x9F\x93\x90\"/>");
    };
    EXPECT_EQ(bridge.vexmoor.sendXml(L"<x/>"), L"<r f=\"图纸 \U0001F4D0\"/>");
    // Thirteen characters: the surrogate pair from the UTF-16 reply counts as one.
    EXPECT_EQ(bridge.vexmoor.sendXml(L"<x/>").size(), 13u);
}

TEST(QVexmoorOnTheEngine, AnUnsubscribedEventNoLongerArrives) {
    ScopedEnv controls("VEXMOOR_CONTROL_PATH", qgetenv("VEXMOOR_ENGINE_CONTROLS"));
    QAxWidget host;
    ASSERT_TRUE(host.setControl(QStringLiteral("{7117dfc1-ad2a-46c9-80e0-1105ff21f19b}")));
    void *engine = nullptr;
    host.queryInterface(QVexmoor::interfaceId(), &engine);
    ASSERT_NE(engine, nullptr);
    QVexmoor vexmoor(static_cast<ICommandInterface *>(engine)); // subscribes to button clicks, adds buttons
    QToolButton *button = nullptr;
    // The button is found by its caption as shown; the last match is kept.
    for (QToolButton *candidate : host.control()->findChildren<QToolButton *>())
        if (candidate->text() == QStringLiteral("批量打印"))
            button = candidate;
    ASSERT_NE(button, nullptr);
    QSignalSpy events(&host, SIGNAL(OnProcess(QString)));

    // With the start-up subscription in place, one click gives one OnProcess event carrying
    // OnMenuButtonClick.
    button->click();
    ASSERT_EQ(events.count(), 1) << "subscribed at start-up";
    EXPECT_TRUE(events.at(0).at(0).toString().contains("OnMenuButtonClick"));
    // The reply echoes the signtoevent element with an empty Result, which the test takes as
    // acceptance.
    const QString reply = QString::fromStdWString(vexmoor.signToEvent(OnMenuButtonClick, false));
    EXPECT_TRUE(reply.contains("<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"False\"><Result/>"))
        << reply.toStdString();
    // After unsubscribing, the count stays at one; subscribing again brings the second event.
    button->click();
    EXPECT_EQ(events.count(), 1) << "no event once unsubscribed";
    vexmoor.signToEvent(OnMenuButtonClick, true);
    button->click();
    EXPECT_EQ(events.count(), 2) << "subscribed again";
}
