/*
 * Tests the XML request processor against fake engine actions. Engine wires FakeEngineActions, a
 * CommandRunner over them and a RequestProcessor over both; process takes a whole XML document and
 * returns a whole reply in the same envelope, holding one result or error per request element, in
 * order, joined by CRLF. The case table runs twice: once comparing replies text for text and
 * checking what the fake recorded, once checking that every error also reaches the fake's reports
 * with an "Error: " prefix. Further tests cover a deep drawings list, malformed XML and toolbar
 * buttons.
 */
#include "protocol/requestprocessor.h"
#include "fakeengineactions.h"
#include "protocol/commandrunner.h"
#include "xmlwalk.h"

#include <functional>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// Replies are compared as whole strings, so this header and the footer must come back character
// for character.
const QString header =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
const QString footer = QStringLiteral("\r\n</cadsofttools>");

QString envelope(const QString &body) {
    return header + body + footer;
}

// Kept in this order because runner and processor are built from actions, and members are
// initialised in declaration order.
struct Engine {
    FakeEngineActions actions;
    CommandRunner runner{actions};
    RequestProcessor processor{actions, runner};

    QString send(const QString &body) { return processor.process(envelope(body)); }
};

// check stays null when the reply text is all a case needs to test.
struct Case {
    const char *name;
    QString request; // the whole document
    QString replyBody;
    std::function<void(const FakeEngineActions &)> check = nullptr;
};

// A known but unavailable command answers with a Result carrying a message, not an error.
const QString laterBatch = QStringLiteral(
    "<command text=\"Batch\"><Result message=\"Batch: the batch conversion tool is not available "
    "in this engine yet\"/></command>");

// Answer words such as "on" and "true" only count in lower case and apply to the command before
// them. A quoted SHX path containing a comma arrives split over two command elements; both get a
// reply naming the joined folder.
std::vector<Case> cases() {
    return {
        {"language", envelope("\r\n  <command text=\"SetLanguage English\"/>"),
         "<command text=\"SetLanguage English\"><Result message=\"Language: English\"/></command>",
         [](const FakeEngineActions &a) { EXPECT_EQ(a.language, "English"); }},
        {"command line with answer word",
         envelope("\r\n  <command text=\"CommandLine\"/><command text=\"on\"/>"),
         "<command text=\"CommandLine\"><Result/></command>\r\n<command text=\"on\"><Result/></command>",
         [](const FakeEngineActions &a) { EXPECT_TRUE(a.commandLineVisible); }},
        {"command names ignore case", envelope("<command text=\"commandline on\"/>"),
         "<command text=\"commandline on\"><Result/></command>",
         [](const FakeEngineActions &a) { EXPECT_TRUE(a.commandLineVisible); }},
        {"background", envelope("\r\n  <command text=\"BackgroundColor 10 20 30\"/>"),
         "<command text=\"BackgroundColor 10 20 30\"><Result/></command>",
         [](const FakeEngineActions &a) { EXPECT_EQ(a.background, QColor(10, 20, 30)); }},
        {"background needs three numbers", envelope("<command text=\"BackgroundColor 0 0 256\"/>"),
         "<error element=\"command\" message=\"BackgroundColor needs three numbers from 0 to 255 (red green "
         "blue)\" "
         "text=\"BackgroundColor 0 0 256\"/>",
         [](const FakeEngineActions &a) { EXPECT_FALSE(a.background.isValid()); }},
        {"shx folder loses its quotes",
         envelope("\r\n  <command text=\"shxdefaultpath &quot;/opt/vexmoor/&quot;\"/>"),
         "<command text=\"shxdefaultpath &quot;/opt/vexmoor/&quot;\"><Result message=\"SHX font folder: "
         "/opt/vexmoor/\"/></command>",
         [](const FakeEngineActions &a) { EXPECT_EQ(a.shxFolder, "/opt/vexmoor/"); }},
        {"shx folder with a comma arrives in two elements",
         envelope("\r\n  <command text=\"shxdefaultpath &quot;/opt/a\"/>\r\n  <command text=\"b/&quot;\"/>"),
         "<command text=\"shxdefaultpath &quot;/opt/a\"><Result message=\"SHX font folder: "
         "/opt/a,b/\"/></command>"
         "\r\n<command text=\"b/&quot;\"><Result message=\"SHX font folder: /opt/a,b/\"/></command>",
         [](const FakeEngineActions &a) { EXPECT_EQ(a.shxFolder, "/opt/a,b/"); }},
        {"tool of a later step", envelope("\r\n  <command text=\"Batch\"/>"), laterBatch},
        {"unknown command", envelope("\r\n  <command text=\"Frobnicate 1\"/>"),
         "<error element=\"command\" message=\"Unknown command: Frobnicate\" text=\"Frobnicate 1\"/>"},
        {"capital On is no answer word",
         envelope("\r\n  <command text=\"CommandLine\"/>\r\n  <command text=\"On\"/>"),
         "<error element=\"command\" message=\"CommandLine needs on or off\" text=\"CommandLine\"/>\r\n"
         "<error element=\"command\" message=\"Unknown command: On\" text=\"On\"/>"},
        {"answer word without a command", envelope("<command text=\"off\"/>"),
         "<error element=\"command\" message=\"The answer word &quot;off&quot; follows no command\" "
         "text=\"off\"/>"},
        {"answer word the command does not take",
         envelope("\r\n  <command text=\"Batch\"/><command text=\"true\"/>"),
         laterBatch +
             "\r\n<error element=\"command\" message=\"The answer word &quot;true&quot; does not apply to "
             "&quot;Batch&quot;\" text=\"true\"/>"},
        {"open loads the chosen drawings", envelope("\r\n  <command text=\"Open\"/>"),
         "<error element=\"command\" message=\"cannot open /d/gone.dxf\" text=\"Open\"/>",
         [](const FakeEngineActions &a) {
             // Open uses the chooser list set in the test: a.dxf is openable and opens, gone.dxf
             // is not and gives the error in the reply.
             ASSERT_EQ(a.open.size(), 1);
             EXPECT_EQ(a.open[0].file, "/d/a.dxf");
             EXPECT_TRUE(a.reports.contains("Opened /d/a.dxf"));
         }},
        {"subscribe", envelope("<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>"),
         "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"><Result/></signtoevent>",
         [](const FakeEngineActions &a) { EXPECT_EQ(a.subscribed, QSet<QString>{"OnMenuButtonClick"}); }},
        {"event names are exact", envelope("<signtoevent Event=\"OnMenubuttonclick\" Enabled=\"True\"/>"),
         "<error element=\"signtoevent\" message=\"Unknown event &quot;OnMenubuttonclick&quot;\"/>",
         [](const FakeEngineActions &a) { EXPECT_TRUE(a.subscribed.isEmpty()); }},
        {"enabled is true or false", envelope("<signtoevent Event=\"OnPaint\" Enabled=\"yes\"/>"),
         "<error element=\"signtoevent\" message=\"Enabled must be True or False\"/>"},
        {"load", envelope("<load file=\"/d/a.dxf\"/>"),
         "<load file=\"/d/a.dxf\"><Result index=\"0\" guid=\"{guid-0}\"/></load>"},
        {"load of a missing file", envelope("<load file=\"/d/gone.dxf\"/>"),
         "<error element=\"load\" message=\"cannot open /d/gone.dxf\" file=\"/d/gone.dxf\"/>",
         [](const FakeEngineActions &a) { EXPECT_TRUE(a.open.isEmpty()); }},
        {"load path with a raw ampersand", envelope("<load file=\"/d/R&D.dxf\"/>"),
         "<load file=\"/d/R&amp;D.dxf\"><Result index=\"0\" guid=\"{guid-0}\"/></load>"},
        {"load path with a raw double quote", envelope("<load file=\"/d/q\"x.dxf\"/>"),
         "<load file=\"/d/q&quot;x.dxf\"><Result index=\"0\" guid=\"{guid-0}\"/></load>"},
        {"one result per element, in order",
         envelope("<signtoevent Event=\"OnPaint\" Enabled=\"False\"/><nothing/><getdrawingslist/>"),
         "<signtoevent Event=\"OnPaint\" Enabled=\"False\"><Result/></signtoevent>\r\n"
         "<error element=\"nothing\" message=\"Unknown element &lt;nothing&gt;\"/>\r\n"
         "<getdrawingslist><Result><Drawings/></Result></getdrawingslist>"},
        {"empty body", envelope(""), ""},
        {"wrong root", "<?xml version=\"1.0\"?>\r\n<cadsoft version=\"2.0\"><getdrawingslist/></cadsoft>",
         "<error element=\"cadsoft\" message=\"The root element must be &lt;cadsofttools&gt;\"/>"},
        {"empty request", "", "<error element=\"#document\" message=\"Empty request\"/>"},
    };
}

} // namespace

TEST(RequestProcessor, RepliesToEachRequest) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // Every case gets the same fixtures: three openable paths and the two paths the Open
        // chooser returns.
        engine.actions.openable = QSet<QString>{"/d/a.dxf", "/d/R&D.dxf", "/d/q\"x.dxf"};
        engine.actions.choice = QStringList{"/d/a.dxf", "/d/gone.dxf"};
        EXPECT_EQ(engine.processor.process(c.request), envelope(c.replyBody));
        if (c.check)
            c.check(engine.actions);
    }
}

TEST(RequestProcessor, EveryErrorIsAlsoShownInTheCommandLine) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // The processor must answer with well-formed XML for every case, including the malformed
        // ones.
        const auto reply = xmlwalk::parse(engine.processor.process(c.request));
        ASSERT_TRUE(reply);
        for (auto *e = reply->RootElement()->FirstChildElement("error"); e;
             e = e->NextSiblingElement("error"))
            EXPECT_TRUE(engine.actions.reports.contains("Error: " + xmlwalk::attribute(e, "message")));
    }
}

TEST(RequestProcessor, DrawingsListIsFiveLevelsDeepAndRoundTripsPaths) {
    Engine engine;
    // Escaping must survive XML special characters, quotes, non-ASCII text, a printf-like %s, tab,
    // CR and LF, all compared equal after parsing.
    const QStringList paths = {"/d/plain.dxf", "/d/R&D <\"new\"> 'x'.dxf", "/d/图纸 %s\t\r\n.DXF"};
    for (int i = 0; i < paths.size(); ++i)
        engine.actions.open << DrawingInfo{paths[i], i, QStringLiteral("{g%1}").arg(i)};

    const QString text = engine.send("<getdrawingslist/>");
    const auto reply = xmlwalk::parse(text);
    ASSERT_TRUE(reply);
    // Whitespace between the envelope and the first reply element would show up here as a text
    // node.
    EXPECT_TRUE(reply->RootElement()->FirstChild()->ToElement()) << "no text node before the first result";
    const tinyxml2::XMLElement *drawing = xmlwalk::descend(*reply, 4);
    for (int i = 0; i < paths.size(); ++i, drawing = drawing->NextSiblingElement()) {
        ASSERT_TRUE(drawing);
        EXPECT_EQ(xmlwalk::attribute(drawing, "file"), paths[i]);
        EXPECT_EQ(xmlwalk::attribute(drawing, "index"), QString::number(i));
        EXPECT_EQ(xmlwalk::attribute(drawing, "guid"), QStringLiteral("{g%1}").arg(i));
    }
    // Null after the last path: the list holds no extra drawings.
    EXPECT_FALSE(drawing);
}

TEST(RequestProcessor, MalformedRequestIsAnErrorAndKeepsWhatIsOpen) {
    Engine engine;
    engine.actions.openable = QSet<QString>{"/d/a.dxf"};
    // Loaded first so the test can check that malformed requests leave it open.
    engine.send("<load file=\"/d/a.dxf\"/>");
    // An unclosed tag, plain text and a stray closing tag each give one #document error and
    // nothing else.
    for (const QString &request : {envelope("<command text=\"Open\"/"), QString("not xml at all"),
                                   envelope("<load file=\"/d/a.dxf\"/></extra>")}) {
        SCOPED_TRACE(request.toStdString());
        const auto reply = xmlwalk::parse(engine.processor.process(request));
        ASSERT_TRUE(reply);
        const tinyxml2::XMLElement *error = xmlwalk::descend(*reply, 1);
        EXPECT_STREQ(error->Name(), "error");
        EXPECT_EQ(xmlwalk::attribute(error, "element"), "#document");
        EXPECT_TRUE(xmlwalk::attribute(error, "message").startsWith("The request is not well-formed XML: "));
    }
    ASSERT_EQ(engine.actions.open.size(), 1);
    EXPECT_EQ(engine.actions.open[0].file, "/d/a.dxf");
}

TEST(RequestProcessor, ButtonKeepsItsTextsTypeAndDecodedIcon) {
    Engine engine;
    // The length is given because the bytes contain a zero, where the constructor would otherwise
    // stop.
    const QByteArray icon("BM\x00\x01\xff icon bytes", 17);
    const QString reply = engine.send(QStringLiteral("<buttonmenu  Caption=\"批量转PDF\" ToolBar=\"批处理\" "
                                                     "Page=\"Convert\" Type=\"3\"  Mode=\"ADD\">\r\n"
                                                     "<icon img=\"%1\" Mode=\"0\"/>\r\n</buttonmenu>")
                                          .arg(QString::fromLatin1(icon.toBase64())));
    // The reply echoes only the Caption; the first button gets handle 0x1.
    EXPECT_EQ(reply, envelope("<buttonmenu Caption=\"批量转PDF\"><Result handle=\"0x1\"/></buttonmenu>"));
    ASSERT_EQ(engine.actions.buttons.size(), 1);
    const MenuButton &button = engine.actions.buttons[0];
    EXPECT_EQ(button.caption, "批量转PDF");
    EXPECT_EQ(button.toolBar, "批处理");
    EXPECT_EQ(button.page, "Convert");
    EXPECT_EQ(button.type, 3);
    // The Base64 icon text is decoded back to the exact bytes sent.
    EXPECT_EQ(button.icon, icon);
}

TEST(RequestProcessor, ButtonFailures) {
    const struct {
        const char *body;
        const char *reply;
    } table[] = {
        {"<buttonmenu Caption=\"A\" ToolBar=\"T\" Page=\"P\" Type=\"1\" Mode=\"DELETE\"/>",
         "<error element=\"buttonmenu\" message=\"Only Mode=&quot;ADD&quot; is supported\"/>"},
        {"<buttonmenu Caption=\"\" ToolBar=\"T\" Page=\"P\" Type=\"1\" Mode=\"ADD\"/>",
         "<error element=\"buttonmenu\" message=\"A button needs a Caption and a numeric Type\"/>"},
        {"<buttonmenu Caption=\"A\" ToolBar=\"T\" Page=\"P\" Type=\"big\" Mode=\"ADD\"/>",
         "<error element=\"buttonmenu\" message=\"A button needs a Caption and a numeric Type\"/>"},
        {"<buttonmenu Caption=\"A\" ToolBar=\"T\" Page=\"P\" Type=\"1\" Mode=\"ADD\"><icon "
         "img=\"**\"/></buttonmenu>",
         "<buttonmenu Caption=\"A\"><Result message=\"The icon is not valid Base64; no icon shown\" "
         "handle=\"0x1\"/></buttonmenu>"},
    };
    // An unsupported Mode, an empty Caption or a non-numeric Type is an error, while a bad icon
    // still adds the button, with a message.
    for (const auto &row : table) {
        SCOPED_TRACE(row.body);
        Engine engine;
        EXPECT_EQ(engine.send(row.body), envelope(row.reply));
    }
}
