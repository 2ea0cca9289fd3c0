/*
 * Drives a CadEditorWidget through the XML request protocol and through its own widgets, then
 * checks the tabs, ribbon, command line and engine state each request leaves behind. Requests go
 * through send, and firstResult reduces a reply to one word such as load, error or command. The
 * helpers at the top write drawing files into temporary directories, build base64 BMP icons, and
 * read the Instruction and detail attributes from the event documents the widget emits through
 * OnProcess. Event tests must subscribe with signtoevent before the action they watch. Several
 * tests set process-wide hooks that later tests share: environment variables, OpenDialog's next
 * choice and Prompt's answerer.
 */
#include "ui/cadeditorwidget.h"
#include "ui/cadeditor.h"
#include "ui/prompt.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/opendialog.h"
#include "ui/ribbon.h"
#include "editorrequest.h"
#include "xmlwalk.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// A minimal DXF whose ENTITIES section holds one LINE from (0,0) to (10,10); every write call uses
// it unless given other content.
const QByteArray smallDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";

// Returns the full path even when opening fails, because EXPECT_TRUE only records the failure, so
// callers may get the path of a file that does not exist.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content = smallDxf) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

// A solid red square of the given side, saved as BMP and base64-encoded in the form the buttonmenu
// icon img attribute takes; StartupConfigurationTakesEffect expects the side to become the
// button's icon size.
QString bmpBase64(int side) {
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return QString::fromLatin1(buffer.data().toBase64());
}

// Reads Instruction from the element two levels into the at-th OnProcess payload; a payload that
// does not parse gives an empty string, so the comparison fails instead of dereferencing null.
QString instruction(const QSignalSpy &spy, int at) {
    const auto document = xmlwalk::parse(spy.at(at).at(0).toString());
    return document ? xmlwalk::attribute(xmlwalk::descend(*document, 2), "Instruction") : QString();
}

// One level deeper than instruction, where the event's own attributes such as caption, handle or
// file sit.
QString detail(const QSignalSpy &spy, int at, const char *name) {
    const auto document = xmlwalk::parse(spy.at(at).at(0).toString());
    return document ? xmlwalk::attribute(xmlwalk::descend(*document, 3), name) : QString();
}

} // namespace

TEST(CadEditorWidget, OpensEachDrawingOnce) {
    QTemporaryDir dir;
    const QString a = write(dir, "a.dxf");
    // The ampersand, quotes and upper-case extension must survive XML escaping and still be taken
    // as a DXF.
    const QString b = write(dir, "B & \"b\".DXF");
    // sub is created so that the third path's detour through sub/.. passes through a real
    // directory and names a.dxf again.
    QDir().mkdir(dir.filePath("sub"));
    CadEditorWidget editor;
    for (const QString &path : {a, b, dir.filePath("sub/../a.dxf")})
        EXPECT_EQ(firstResult(send(editor, QStringLiteral("<load file=\"%1\"/>").arg(XmlNode::escape(path)))),
                  "load");

    // Three loads give two tabs, because the repeated a.dxf is recognised and its tab, index 0, is
    // made current.
    ASSERT_EQ(editor.tabs()->count(), 2);
    EXPECT_EQ(editor.tabs()->currentIndex(), 0) << "an open drawing is made current";
    EXPECT_EQ(editor.tabs()->tabText(1), "B & \"b\".DXF");
    EXPECT_EQ(editor.tabs()->tabToolTip(1), b);
    const auto list = xmlwalk::parse(send(editor, "<getdrawingslist/>"));
    // Four levels down is the first drawing entry; entries follow in load order, so b has index 1
    // and nothing follows it.
    const tinyxml2::XMLElement *first = xmlwalk::descend(*list, 4);
    ASSERT_TRUE(first && first->NextSiblingElement());
    EXPECT_EQ(xmlwalk::attribute(first, "file"), a);
    EXPECT_EQ(xmlwalk::attribute(first->NextSiblingElement(), "file"), b);
    EXPECT_EQ(xmlwalk::attribute(first->NextSiblingElement(), "index"), "1");
    EXPECT_FALSE(first->NextSiblingElement()->NextSiblingElement());
}

TEST(CadEditorWidget, RefusedRequestsLeaveOpenDrawingsAlone) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    send(editor, QStringLiteral("<load file=\"%1\"/>").arg(write(dir, "a.dxf")));
    // Each request fails for a different reason: a missing file, a DWG and a PDF by content, an
    // unterminated element, and an element the protocol does not know.
    const QString refused[] = {
        QStringLiteral("<load file=\"%1\"/>").arg(dir.filePath("missing.dxf")),
        QStringLiteral("<load file=\"%1\"/>").arg(write(dir, "plan.dwg", "AC1032")),
        QStringLiteral("<load file=\"%1\"/>").arg(write(dir, "notes.pdf", "%PDF")),
        QStringLiteral("<load file=\"%1\""),
        QStringLiteral("<close/>"),
    };
    for (const QString &body : refused)
        EXPECT_EQ(firstResult(send(editor, body)), "error") << body.toStdString();
    EXPECT_EQ(editor.tabs()->count(), 1);
    const QString history = editor.commandLine()->history();
    EXPECT_TRUE(history.contains("Error: File not found: " + dir.filePath("missing.dxf")));
    // Only the prefix is checked for the DWG because the reason after the colon is free text.
    EXPECT_TRUE(history.contains("Error: " + dir.filePath("plan.dwg") + ": "));
    EXPECT_TRUE(history.contains("Error: Unknown element <close>"));
}

TEST(CadEditorWidget, OpenTakesItsChoiceWithoutAPerson) {
    QTemporaryDir dir;
    const QString a = write(dir, "a.dxf");
    const QString b = write(dir, "b.dxf");
    // Never unset, so every later test in the process also runs without a person at the screen.
    qputenv("BRENLOW_NONINTERACTIVE", "1");
    CadEditorWidget editor;

    // The first Open takes both files from this advance choice.
    OpenDialog::setNextChoice({a, b});
    send(editor, "\r\n  <command text=\"Open\"/>");
    EXPECT_EQ(editor.tabs()->count(), 2);

    // The advance choice was consumed, so this Open has no choice and only writes "no dialog
    // without a person" to the history.
    send(editor, "\r\n  <command text=\"Open\"/>");
    EXPECT_EQ(editor.tabs()->count(), 2) << "the advance choice is used once";
    EXPECT_TRUE(editor.commandLine()->history().contains("no dialog without a person"));

    // The environment supplies the choice here; it is cleared right after so later Opens do not
    // reuse c.dxf.
    qputenv("CADENGINE_OPEN_FILES", write(dir, "c.dxf").toUtf8());
    send(editor, "\r\n  <command text=\"Open\"/>");
    qunsetenv("CADENGINE_OPEN_FILES");
    EXPECT_EQ(editor.tabs()->count(), 3);
}

TEST(CadEditorWidget, StartupConfigurationTakesEffect) {
    CadEditorWidget editor;
    // These mirror a host's start-up sequence: leading CRLF and indentation, &quot; entities
    // around an argument, and non-Latin captions.
    const QString documents[] = {
        "\r\n  <command text=\"SetLanguage English\"/>",
        "\r\n  <command text=\"CommandLine\"/><command text=\"on\"/>",
        "\r\n  <command text=\"BackgroundColor 0 0 0\"/>",
        "\r\n  <command text=\"shxdefaultpath &quot;/opt/vexmoor/&quot;\"/>",
        "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>",
        "<signtoevent Event=\"OnMenuContextClick\" Enabled=\"True\"/>",
        "<signtoevent Event=\"OnLayoutBeforeChange\" Enabled=\"True\"/>",
        QStringLiteral("<buttonmenu  Caption=\"页面到CAD\" ToolBar=\"转换\" Page=\"User Tools\" Type=\"1\"  "
                       "Mode=\"ADD\">\r\n"
                       "<icon img=\"%1\" Mode=\"0\"/>\r\n</buttonmenu>")
            .arg(bmpBase64(32)),
        QStringLiteral("<buttonmenu  Caption=\"批量打印\" ToolBar=\"批处理\" Page=\"User Tools\" Type=\"3\"  "
                       "Mode=\"ADD\">\r\n"
                       "<icon img=\"%1\" Mode=\"0\"/>\r\n</buttonmenu>")
            .arg(bmpBase64(16)),
        "<buttonmenu  Caption=\"CAD转换器\" ToolBar=\"推广\" Page=\"相关软件\" Type=\"1\"  "
        "Mode=\"ADD\">\r\n</buttonmenu>",
    };
    for (const QString &body : documents)
        EXPECT_NE(firstResult(send(editor, body)), "error") << body.toStdString();

    EXPECT_EQ(editor.engine().language(), "English");
    EXPECT_TRUE(editor.commandLine()->isVisibleTo(&editor));
    EXPECT_EQ(editor.engine().background(), QColor(0, 0, 0));
    EXPECT_EQ(editor.engine().shxFolder(), "/opt/vexmoor/");
    for (const char *event : {"OnMenuButtonClick", "OnMenuContextClick", "OnLayoutBeforeChange"})
        EXPECT_TRUE(editor.engine().isSubscribed(event)) << event;
    EXPECT_FALSE(editor.engine().isSubscribed("OnPaint"));
    ASSERT_EQ(editor.engine().buttons().size(), 3);
    // Seven layout pages, plus User Tools (shared by the first two buttons) and the third button's
    // page: 7 + 2 = 9.
    EXPECT_EQ(editor.ribbon()->count(), 9) << "the layout's seven pages and one per new page";
    EXPECT_EQ(editor.ribbon()->button("页面到CAD")->iconSize(), QSize(32, 32));
    EXPECT_FALSE(editor.ribbon()->button("页面到CAD")->icon().isNull());
    EXPECT_EQ(editor.ribbon()->button("批量打印")->iconSize(), QSize(16, 16));
    // A buttonmenu without an icon child gets a null icon.
    EXPECT_TRUE(editor.ribbon()->button("CAD转换器")->icon().isNull());
}

TEST(CadEditorWidget, RibbonClickRaisesTheSubscribedEvent) {
    CadEditorWidget editor;
    QSignalSpy spy(&editor, SIGNAL(OnProcess(QString)));
    const auto reply = xmlwalk::parse(
        send(editor,
             "<buttonmenu Caption=\"批量转PDF\" ToolBar=\"Batch\" Page=\"Tools\" Type=\"3\" Mode=\"ADD\"/>"));
    // The handle from the add reply must reappear in the click event.
    const QString handle = xmlwalk::attribute(xmlwalk::descend(*reply, 2), "handle");
    QToolButton *button = editor.ribbon()->button("批量转PDF");
    ASSERT_TRUE(button);

    // Clicking before subscribing must raise nothing.
    button->click();
    EXPECT_EQ(spy.count(), 0);
    send(editor, "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>");
    button->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(instruction(spy, 0), "OnMenuButtonClick");
    EXPECT_EQ(detail(spy, 0, "caption"), "批量转PDF");
    EXPECT_EQ(detail(spy, 0, "handle"), handle);
    EXPECT_FALSE(handle.isEmpty());
}

TEST(CadEditorWidget, ContextEntryAndTabSwitchRaiseEvents) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    // Sized and shown so that the tab bar lays out its tabs and tabRect yields clickable points.
    editor.resize(800, 600);
    editor.show();
    const QString a = write(dir, "a.dxf");
    send(editor, QStringLiteral("<load file=\"%1\"/><load file=\"%2\"/>").arg(a, write(dir, "b.dxf")));
    send(editor, "<signtoevent Event=\"OnMenuContextClick\" Enabled=\"True\"/>"
                 "<signtoevent Event=\"OnLayoutBeforeChange\" Enabled=\"True\"/>");
    QSignalSpy spy(&editor, SIGNAL(OnProcess(QString)));

    // The first context action of the second view, Zoom Extents, raises OnMenuContextClick.
    editor.tabs()->view(1)->contextActions().first()->trigger();
    QTabBar *bar = editor.tabs()->tabBar();
    // Clicking the current tab raises no event, so only the click on tab 0 adds the second signal,
    // and that signal carries a, the drawing on the clicked tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center()); // already current
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());

    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(instruction(spy, 0), "OnMenuContextClick");
    EXPECT_EQ(detail(spy, 0, "caption"), "Zoom Extents");
    EXPECT_FALSE(detail(spy, 0, "handle").isEmpty());
    EXPECT_EQ(instruction(spy, 1), "OnLayoutBeforeChange");
    EXPECT_EQ(detail(spy, 1, "file"), a);
    EXPECT_EQ(editor.tabs()->currentIndex(), 0);
}

TEST(CadEditorWidget, TypedCommandsRunLikeRequests) {
    CadEditorWidget editor;
    QLineEdit *input = editor.commandLine()->input();
    // Each line is committed with Return; the unknown command writes an error to the history, and
    // the line after it still runs.
    for (const char *line : {"BackgroundColor 255 255 255", "Frobnicate", "commandline off"}) {
        input->setText(line);
        QTest::keyClick(input, Qt::Key_Return);
    }
    EXPECT_EQ(editor.engine().background(), QColor(Qt::white));
    EXPECT_TRUE(editor.commandLine()->history().contains("Error: Unknown command: Frobnicate"));
    EXPECT_FALSE(editor.commandLine()->isVisibleTo(&editor));
    EXPECT_TRUE(input->text().isEmpty());
}

TEST(CadEditorWidget, KeepsAHiddenFrameWindowForItsTools) {
    // Collects top-level widgets whose windowClassName property is TFrameWindow.
    const auto frames = [] {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->property("windowClassName").toString() == "TFrameWindow")
                found << widget;
        }
        return found;
    };
    // Allocated on the heap so the test can delete it midway and check that the frame window goes
    // with it.
    auto *editor = new CadEditorWidget;
    editor->show();
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames().first(), editor->engine().frameWindow());
    EXPECT_TRUE(frames().first()->windowTitle().isEmpty());
    EXPECT_FALSE(frames().first()->isVisible());
    delete editor;
    EXPECT_TRUE(frames().isEmpty());
}

TEST(CadEditorWidget, CommandFromAnotherThreadRunsOnTheWidgetsThread) {
    CadEditorWidget editor;
    long code = -1;
    std::u16string reply;
    // The engine is called from a worker thread; code is set whatever command returns, so it only
    // shows that the call came back.
    QThread *worker = QThread::create([&] {
        editor.engine().command(
            u"<cadsofttools version=\"2.0\"><command text=\"SetLanguage Chinese\"/></cadsofttools>", reply);
        code = 0;
    });
    QSignalSpy finished(worker, &QThread::finished);
    worker->start();
    ASSERT_TRUE(finished.wait(10000));
    // Deleted only after finished was seen, so the thread is no longer running.
    delete worker;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(editor.engine().language(), "Chinese");
    EXPECT_EQ(firstResult(QString::fromStdU16String(reply)), "command");
}

// A failed open the user started in the engine is said to the user; the same
// failure asked for by the host comes back in the reply only.
TEST(CadEditorWidget, AFailedOpenFromTheRibbonIsToldAndFromTheHostIsAnswered) {
    CadEditorWidget editor;
    QStringList told;
    // Records each message and answers Ok in place of showing a box.
    Prompt::setAnswerer([&](const QString &text, QMessageBox::StandardButtons) {
        told << text;
        return QMessageBox::Ok;
    });
    OpenDialog::setNextChoice({"/nowhere/missing.dxf"});
    // runCommand is the user's path, so the failure is told through Prompt.
    editor.engine().runCommand("Open");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).startsWith("The drawing could not be opened.\n")) << told.at(0).toStdString();
    EXPECT_TRUE(told.at(0).contains("/nowhere/missing.dxf")) << told.at(0).toStdString();

    OpenDialog::setNextChoice({"/nowhere/missing.dxf"});
    // The same failure requested through the protocol leaves told at one and comes back as an
    // error element.
    const QString reply = send(editor, "<command text=\"Open\"/>");
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(reply.contains("<error ")) << reply.toStdString();

    const QString drawing = [] {
        // Static so that the directory, and the file in it, outlive the lambda; a local
        // QTemporaryDir would delete fine.dxf on return.
        static QTemporaryDir dir;
        return write(dir, "fine.dxf");
    }();
    OpenDialog::setNextChoice({drawing});
    // The lower-case open is accepted as well.
    editor.engine().runCommand("open");
    EXPECT_EQ(told.size(), 1) << "a drawing that opens is not reported";
    // Cleared because the answerer captures told, which is destroyed when this test ends.
    Prompt::setAnswerer(nullptr);
}
