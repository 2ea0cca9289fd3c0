/*
 * Drives a full CadEditorWidget and checks its ribbon: the pages, groups, buttons and File menu
 * built from a layout, where that layout comes from, how engine commands bind to actions by href,
 * what triggering them does, where host-added buttons land, and how a language switch changes the
 * texts. The tests talk to the engine as a host does, sending XML requests through send and
 * reading the answers with xmlwalk. ScopedDataFile puts a file in the data folder for one case
 * only, so the next case's editor starts with the folder as it was.
 */
#include "ui/ribbon.h"
#include "document/languagefile.h"
#include "scopeddatafile.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/opendialog.h"
#include "ui/ribboncaption.h"
#include "ui/ribboncommands.h"
#include "ui/ribbongroup.h"
#include "ui/ribbonpage.h"
#include "xmlwalk.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// Puts body unchanged between the tags of the cadsofttools version 2.0 root, hands the request to
// the engine as UTF-16 and converts the reply that command fills back into a QString.
QString send(CadEditorWidget &editor, const QString &body) {
    const QString request =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">%1\r\n"
                       "</cadsofttools>")
            .arg(body);
    std::u16string reply;
    editor.engine().command(request.toStdU16String(), reply);
    return QString::fromStdU16String(reply);
}

// Returns the name of the element xmlwalk::descend reaches one level into the reply, such as
// command or error in the SetLanguage test; an unparsable reply gives an empty string instead of a
// dereference.
QString firstResult(const QString &reply) {
    const auto document = xmlwalk::parse(reply);
    return document ? QString::fromUtf8(xmlwalk::descend(*document, 1)->Name()) : QString();
}

// Keeps only visible tabs, in tab order, so pages that stay hidden until they get buttons drop out
// of the list.
QStringList visibleTabs(const Ribbon &ribbon) {
    QStringList tabs;
    for (int i = 0; i < ribbon.count(); ++i) {
        if (ribbon.isTabVisible(i))
            tabs << ribbon.tabText(i);
    }
    return tabs;
}

// isVisibleTo(page) judges each group against its page alone, so a group counts even when its
// page's tab is hidden, while empty toolbars that stay hidden are left out.
QStringList groupCaptions(const RibbonPage *page) {
    QStringList captions;
    for (const RibbonGroup *group : page->groups()) {
        if (group->isVisibleTo(page))
            captions << group->caption();
    }
    return captions;
}

// Buttons sit directly in their RibbonGroup; a null button or any other parent gives null.
RibbonGroup *groupOf(const QToolButton *button) {
    return button ? qobject_cast<RibbonGroup *>(button->parent()) : nullptr;
}

// Returns the first page, in ribbon order, that holds the button at any depth, or null when none
// does.
RibbonPage *pageOf(const Ribbon &ribbon, const QToolButton *button) {
    for (RibbonPage *page : ribbon.pages()) {
        if (page->isAncestorOf(button))
            return page;
    }
    return nullptr;
}

// A minimal DXF: one ENTITIES section holding a single LINE from (0,0) to (10,10), enough for the
// open command to produce a drawing tab.
const QByteArray smallDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";

} // namespace

// Large buttons get 32-pixel icons with their text under the icon, and small ones get 16; href 10
// is the first and only large button in Zoom.
TEST(Ribbon, BuildsItsPagesFromTheLayout) {
    CadEditorWidget editor;
    Ribbon *ribbon = editor.ribbon();
    EXPECT_EQ(visibleTabs(*ribbon), QStringList({"Viewer", "3D Viewer", "Editor", "Advanced", "Output"}))
        << "the host's pages wait for their buttons";
    EXPECT_EQ(groupCaptions(ribbon->page("Viewer")),
              QStringList({"File", "Zoom", "Navigate", "Layers", "View", "Measure", "Select"}));
    const QList<QToolButton *> zoom = ribbon->page("Viewer")->group("ViewerZoom")->buttons();
    ASSERT_EQ(zoom.size(), 4);
    EXPECT_EQ(zoom[0]->defaultAction(), ribbon->action(10));
    EXPECT_EQ(zoom[0]->text(), "Zoom\nExtents") << "a large button's caption takes two lines";
    EXPECT_EQ(zoom[0]->iconSize(), QSize(32, 32));
    EXPECT_EQ(zoom[0]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(zoom[1]->iconSize(), QSize(16, 16));
    EXPECT_EQ(ribbon->quickAccess().size(), 5);

    // Entry 3, Save as, carries a two-action submenu, and the last entry carries recentMenu
    // itself, after the separator at entry 12.
    const QList<QAction *> menu = ribbon->menuButton()->menu()->actions();
    ASSERT_EQ(menu.size(), 14) << "the layout's twelve, a separator and the recent drawings";
    EXPECT_EQ(ribbon->menuButton()->text(), "File");
    EXPECT_EQ(menu[0]->text(), "New");
    ASSERT_TRUE(menu[3]->menu());
    EXPECT_EQ(menu[3]->text(), "Save as");
    EXPECT_EQ(menu[3]->menu()->actions().size(), 2);
    EXPECT_EQ(menu[11]->text(), "Redo");
    EXPECT_EQ(menu[13]->menu(), ribbon->recentMenu());
    EXPECT_EQ(menu[13]->text(), "Recent drawings");
}

// Each case optionally writes Interface.xml and then builds a fresh editor. A missing, unparsable
// or wrongly rooted file falls back to the built-in layout and leaves a note in the command-line
// history. A valid file replaces the layout entirely, and its page with Visible False stays
// hidden, so only Mine shows.
TEST(Ribbon, ComesFromTheDataFolderOrTheBuiltInLayout) {
    const struct {
        const char *name;
        QByteArray file; // empty: no Interface.xml
        QStringList tabs;
        bool fallback;
    } cases[] = {
        {"missing", "", {"Viewer", "3D Viewer", "Editor", "Advanced", "Output"}, true},
        {"damaged",
         "<Interface><Ribbon><Page Name=",
         {"Viewer", "3D Viewer", "Editor", "Advanced", "Output"},
         true},
        {"another root", "<Menu/>", {"Viewer", "3D Viewer", "Editor", "Advanced", "Output"}, true},
        {"the user's own",
         "<Interface><Ribbon><Page Name=\"Mine\" Caption=\"Mine\"><ToolBar Name=\"T\" Caption=\"T\">"
         "<ButtonHref Href=\"2\" Type=\"1\"/></ToolBar></Page>"
         "<Page Name=\"Off\" Caption=\"Off\" Visible=\"False\"><ToolBar Name=\"U\" Caption=\"U\">"
         "<ButtonHref Href=\"3\" Type=\"1\"/></ToolBar></Page></Ribbon></Interface>",
         {"Mine"},
         false},
    };
    for (const auto &c : cases) {
        // Declared before the editor, so the editor is destroyed first and the file is removed
        // only at the end of the iteration; the missing case leaves the optional empty.
        std::optional<ScopedDataFile> file;
        if (!c.file.isEmpty())
            file.emplace("Interface.xml", c.file);
        CadEditorWidget editor;
        QApplication::processEvents(); // the note follows the host's first commands
        EXPECT_EQ(visibleTabs(*editor.ribbon()), c.tabs) << c.name;
        EXPECT_EQ(editor.commandLine()->history().contains("the built-in layout is shown"), c.fallback)
            << c.name;
    }
}

// Every listed href must map to an action. enabled is the state in an editor with no drawing, and
// available false means the tooltip must say the command is not available yet, which in this table
// applies only to 51.
TEST(Ribbon, BindsTheEnginesCommandsByHref) {
    const struct {
        int href;
        bool enabled;
        bool available;
    } cases[] = {
        {2, true, true},   {6, false, true},  {21, true, true},   {22, true, true}, {40, true, true},
        {41, true, true},  {42, true, true},  {1, true, true},    {3, false, true}, {13, false, true},
        {20, false, true}, {33, false, true}, {51, false, false},
    };
    CadEditorWidget editor;
    for (const auto &c : cases) {
        QAction *action = editor.ribbon()->action(c.href);
        ASSERT_TRUE(action) << c.href;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.href;
        EXPECT_EQ(action->toolTip().contains("not available yet"), !c.available) << c.href;
    }
    EXPECT_TRUE(editor.ribbon()->action(2)->toolTip().contains("Open DXF drawings")) << "hint";
}

TEST(Ribbon, ButtonsDoWhatTheirCommandsDo) {
    QTemporaryDir dir;
    QFile drawing(dir.filePath("a.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(smallDxf);
    drawing.close();
    CadEditorWidget editor;
    Ribbon *ribbon = editor.ribbon();

    // With the next choice set, triggering href 2 opens that file, as the single tab and the
    // caption a.dxf confirm, and the close and zoom actions become enabled.
    OpenDialog::setNextChoice({drawing.fileName()});
    ribbon->action(2)->trigger();
    EXPECT_EQ(editor.tabs()->count(), 1);
    EXPECT_EQ(editor.caption()->text(), "a.dxf");
    EXPECT_TRUE(ribbon->action(6)->isEnabled()) << "a drawing to close";
    for (int zoom : {10, 11, 12})
        EXPECT_TRUE(ribbon->action(zoom)->isEnabled()) << zoom << ": the view zooms";
    // Closing the only drawing empties the tabs and the caption and disables close and zoom again,
    // so their enabled state follows whether a drawing is open.
    ribbon->action(6)->trigger();
    EXPECT_EQ(editor.tabs()->count(), 0);
    EXPECT_TRUE(editor.caption()->text().isEmpty());
    EXPECT_FALSE(ribbon->action(6)->isEnabled());
    EXPECT_FALSE(ribbon->action(10)->isEnabled()) << "nothing to zoom";

    // Href 22 toggles the engine background: from the starting state the first trigger gives white
    // and the second gives black.
    ribbon->action(22)->trigger();
    EXPECT_EQ(editor.engine().background(), QColor(Qt::white));
    ribbon->action(22)->trigger();
    EXPECT_EQ(editor.engine().background(), QColor(Qt::black));
    ribbon->action(40)->trigger();
    EXPECT_TRUE(editor.commandLine()->history().contains("Command: Batch"));
    // Href 21 toggles the command line; isVisibleTo checks it against the editor, which this test
    // never shows.
    ribbon->action(21)->trigger();
    EXPECT_FALSE(editor.commandLine()->isVisibleTo(&editor));
    ribbon->action(21)->trigger();
    EXPECT_TRUE(editor.commandLine()->isVisibleTo(&editor));
}

// The host's eight buttons, as its English and its Chinese texts name the
// toolbars and pages.
TEST(Ribbon, PlacesTheHostsButtons) {
    // For each language, these are the texts a host uses for toolbars and pages, together with the
    // page and group names the ribbon must end up using. English texts map onto built-in names
    // such as UserTools, UserConvert, UserBatch and UserAD, while Chinese texts become the page
    // and group names themselves.
    const struct {
        const char *name;
        QString convert, batch, tools, promote, related;
        QString toolsPage, relatedPage; // where they land
        QStringList tabs;
    } languages[] = {
        {"English",
         "Convert",
         "Batch",
         "Tools",
         "Promote",
         "Related",
         "UserTools",
         "UserAD",
         {"Viewer", "3D Viewer", "Editor", "Advanced", "Output", "Tools", "Related"}},
        {"Chinese",
         "转换",
         "批处理",
         "转换工具",
         "推广",
         "相关软件",
         "转换工具",
         "相关软件",
         {"Viewer", "3D Viewer", "Editor", "Advanced", "Output", "转换工具", "相关软件"}},
    };
    for (const auto &l : languages) {
        // Eight buttons: type 1 is a large button with a 32-pixel icon and type 3 a small one with
        // 16; the expected group follows the toolbar and is mapped to a built-in name only for
        // English.
        const struct {
            QString caption, toolBar, page;
            int type;
            QString pageName, groupName;
        } buttons[] = {
            {"页面到CAD", l.convert, l.tools, 1, l.toolsPage, l.tools == "Tools" ? "UserConvert" : l.convert},
            {"PDF到DWG", l.convert, l.tools, 1, l.toolsPage, l.tools == "Tools" ? "UserConvert" : l.convert},
            {"批量转图片", l.batch, l.tools, 3, l.toolsPage, l.tools == "Tools" ? "UserBatch" : l.batch},
            {"批量转PDF", l.batch, l.tools, 3, l.toolsPage, l.tools == "Tools" ? "UserBatch" : l.batch},
            {"批量转DWG", l.batch, l.tools, 3, l.toolsPage, l.tools == "Tools" ? "UserBatch" : l.batch},
            {"批量转格式", l.batch, l.tools, 3, l.toolsPage, l.tools == "Tools" ? "UserBatch" : l.batch},
            {"批量打印", l.batch, l.tools, 3, l.toolsPage, l.tools == "Tools" ? "UserBatch" : l.batch},
            {"CAD转换器", l.promote, l.related, 1, l.relatedPage,
             l.promote == "Promote" ? "UserAD" : l.promote},
        };
        CadEditorWidget editor;
        // Subscribing to OnMenuButtonClick before any button is added makes each later click raise
        // OnProcess, which the spy records.
        send(editor, "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>");
        QSignalSpy events(&editor, SIGNAL(OnProcess(QString)));
        for (const auto &b : buttons) {
            // Mode ADD creates the button, and the element two levels into the reply carries the
            // handle that click events must echo.
            const QString reply =
                send(editor, QStringLiteral("<buttonmenu  Caption=\"%1\" ToolBar=\"%2\" Page=\"%3\" "
                                            "Type=\"%4\"  Mode=\"ADD\">\r\n</buttonmenu>")
                                 .arg(b.caption, b.toolBar, b.page)
                                 .arg(b.type));
            const auto document = xmlwalk::parse(reply);
            // An unparsable reply leaves the handle empty, which the last check in the loop
            // rejects.
            const QString handle =
                document ? xmlwalk::attribute(xmlwalk::descend(*document, 2), "handle") : "";
            QToolButton *button = editor.ribbon()->button(b.caption);
            ASSERT_TRUE(button) << l.name;
            EXPECT_EQ(pageOf(*editor.ribbon(), button)->name(), b.pageName) << l.name;
            EXPECT_EQ(groupOf(button)->name(), b.groupName) << l.name;
            EXPECT_EQ(button->iconSize(), b.type == 1 ? QSize(32, 32) : QSize(16, 16));

            // takeLast takes the newest recorded event, the one this click raised; the element
            // three levels into it holds the caption and the handle.
            button->click();
            const auto event = xmlwalk::parse(events.takeLast().at(0).toString());
            EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 3), "caption"), b.caption);
            EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 3), "handle"), handle);
            EXPECT_FALSE(handle.isEmpty());
        }
        EXPECT_EQ(visibleTabs(*editor.ribbon()), l.tabs) << l.name << ": no empty tab";
        // pages().at(5) counts hidden pages too. With English names it holds the two filled
        // groups; with Chinese names the buttons went to pages named by those texts, so none of
        // its groups is shown.
        EXPECT_EQ(groupCaptions(editor.ribbon()->pages().at(5)).size(), l.tools == "Tools" ? 2 : 0)
            << l.name << ": the empty toolbars stay hidden";
    }
}

// SetLanguage answers with a command element on success and an error element for an unknown name.
// The name matches without regard to case, and the engine then reports English with its capital
// letter.
TEST(Ribbon, SetLanguageSwitchesTheTexts) {
    CadEditorWidget editor;
    Ribbon *ribbon = editor.ribbon();
    // Samples one text each from the tab bar, a group caption, an action, the menu button and the
    // command-line placeholder, so a partial switch would show up.
    const auto texts = [&] {
        return QStringList({ribbon->tabText(0), ribbon->page("Viewer")->groups().at(0)->caption(),
                            ribbon->action(2)->text(), ribbon->menuButton()->text(),
                            editor.commandLine()->input()->placeholderText()});
    };
    const QStringList english = {"Viewer", "File", "Open", "File", "Command:"};
    const QStringList chinese = {"查看器", "文件", "打开", "文件", "命令："};
    EXPECT_EQ(texts(), english);

    EXPECT_EQ(firstResult(send(editor, "<command text=\"SetLanguage Chinese\"/>")), "command");
    EXPECT_EQ(texts(), chinese);
    EXPECT_EQ(editor.engine().language(), "Chinese");
    EXPECT_TRUE(ribbon->action(2)->toolTip().contains("打开 DXF 图纸"));
    EXPECT_TRUE(ribbon->action(51)->toolTip().contains("暂不可用"));

    // The failure is logged in the language still active, and neither the texts nor the engine's
    // language change.
    EXPECT_EQ(firstResult(send(editor, "<command text=\"SetLanguage Klingon\"/>")), "error");
    EXPECT_TRUE(editor.commandLine()->history().contains("未知语言 \"Klingon\""));
    EXPECT_EQ(texts(), chinese) << "an unknown language changes nothing";
    EXPECT_EQ(editor.engine().language(), "Chinese");

    EXPECT_EQ(firstResult(send(editor, "<command text=\"SetLanguage english\"/>")), "command");
    EXPECT_EQ(texts(), english);
    EXPECT_EQ(editor.engine().language(), "English");
}

// A .lng file under lng/ in the data folder adds a language named by its file. Keys it lacks keep
// the layout's English text, so only the first tab and the menu button change.
TEST(Ribbon, TakesALanguageFromTheDataFolder) {
    const ScopedDataFile pirate("lng/Pirate.lng", "[Pages]\nViewer=Spyglass\n[Ribbon]\nMenu=Chest\n");
    CadEditorWidget editor;
    send(editor, "<command text=\"SetLanguage Pirate\"/>");
    EXPECT_EQ(editor.ribbon()->tabText(0), "Spyglass");
    EXPECT_EQ(editor.ribbon()->menuButton()->text(), "Chest");
    EXPECT_EQ(editor.ribbon()->tabText(1), "3D Viewer") << "missing texts come from the layout";
    EXPECT_EQ(editor.ribbon()->action(2)->text(), "Open");
}

// Every engine command's icon is a picture in the resources, one per command.
TEST(Ribbon, EveryCommandHasItsOwnIcon) {
    CadEditorWidget editor;
    QSet<QString> seen;
    // Walks the engine's command table: each icon name must be set, must resolve through iconPath
    // to a picture that renders at 32 pixels, and must occur once, tracked in seen.
    for (const RibbonCommand &command : RibbonCommands::table(editor.engine())) {
        const QString path = RibbonCommand::iconPath(command.icon);
        EXPECT_FALSE(command.icon.isEmpty()) << command.name.toStdString();
        EXPECT_FALSE(QIcon(path).pixmap(32, 32).isNull()) << path.toStdString();
        EXPECT_FALSE(seen.contains(command.icon)) << "shared icon " << command.icon.toStdString();
        seen << command.icon;
    }
    // An empty icon name resolves to a path that must still render at 16 pixels.
    EXPECT_FALSE(QIcon(RibbonCommand::iconPath(QString())).pixmap(16, 16).isNull()) << "the fallback sheet";
}
