/*
 * Tests the reader for the ribbon layout XML. The installed English layout must match its built-in
 * copy and the known counts of pages, toolbars and menu entries. A small hand-written layout
 * checks ordering by Index and page visibility. Input that is no layout must be refused with an
 * error. load() must fall back to the built-in layout whenever the Interface.xml in the data
 * folder is missing or unusable.
 */
#include "protocol/interfacelayout.h"
#include "document/datafolder.h"
#include "scopeddatafile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is built from VEXMOOR_SOURCE_DIR. If that is unset the path starts at /res, readAll
// returns nothing, and the first assertion reports the path.
QString installedLayout() {
    return qEnvironmentVariable("VEXMOOR_SOURCE_DIR") + "/res/Interface_en.xml";
}

QStringList pageNames(const InterfaceLayout &layout) {
    QStringList names;
    for (const InterfaceLayout::Page &page : layout.pages)
        names << page.name;
    return names;
}

// Pages and toolbars appear out of Index order. Third has neither Index nor Visible, and toolbar A
// has a button whose Href is not a number.
const QByteArray smallLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Interface Version="1.67">
  <Ribbon>
    <Page Name="Second" Index="1" Caption="Two" Visible="True">
      <ToolBar Name="B" Index="1" Caption="Bee"><ButtonHref Href="2" Type="3"/></ToolBar>
      <ToolBar Name="A" Index="0" Caption="Ay"><ButtonHref Href="10" Type="1"/><ButtonHref Href="x"/></ToolBar>
    </Page>
    <Page Name="First" Index="0" Caption="One" Visible="False"/>
    <Page Name="Third" Caption="Three"/>
  </Ribbon>
</Interface>)";

} // namespace

TEST(InterfaceLayout, ReadsTheInstalledLayoutAndItsBuiltInCopy) {
    const QByteArray installed = readAll(installedLayout());
    ASSERT_FALSE(installed.isEmpty()) << installedLayout().toStdString();
    // The comparison is byte for byte, so editing one file without the other fails here.
    EXPECT_EQ(readAll(DataFolder::builtIn("Interface.xml")), installed) << "the built-in copy has drifted";

    QString error;
    const std::optional<InterfaceLayout> layout = InterfaceLayout::parse(installed, error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_EQ(pageNames(*layout),
              QStringList({"Viewer", "Viewew3D", "Editor", "Advanced", "Output", "UserTools", "UserAD"}));
    // Expected toolbar counts, page by page in the order pageNames lists them.
    const int toolBars[] = {7, 6, 7, 10, 2, 4, 1};
    for (int i = 0; i < layout->pages.size(); ++i)
        EXPECT_EQ(layout->pages[i].toolBars.size(), toolBars[i]) << i;
    EXPECT_EQ(layout->quickAccess.size(), 5);
    ASSERT_EQ(layout->mainMenu.size(), 12);

    const InterfaceLayout::ToolBar &zoom = layout->pages[0].toolBars[1];
    EXPECT_EQ(zoom.caption, "Zoom");
    EXPECT_EQ(zoom.buttons[0].href, 10);
    EXPECT_TRUE(zoom.buttons[0].isLarge());
    EXPECT_FALSE(zoom.buttons[1].isLarge());
    const InterfaceLayout::MenuEntry &saveAs = layout->mainMenu[3];
    EXPECT_TRUE(saveAs.isGroup());
    EXPECT_EQ(saveAs.groupCaption, "Save as");
    EXPECT_EQ(saveAs.group.size(), 2);
    EXPECT_FALSE(layout->mainMenu[0].isGroup());
    const QVector<InterfaceLayout::ToolBar> &user = layout->pages[5].toolBars;
    // Positions here come from sorting by Index, not from the order of the file.
    EXPECT_EQ(user[2].name, "UserDraw") << "toolbars follow their Index";
    EXPECT_EQ(user[3].caption, "图库");
}

TEST(InterfaceLayout, OrdersByIndexAndKeepsVisibility) {
    QString error;
    const std::optional<InterfaceLayout> layout = InterfaceLayout::parse(smallLayout, error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_EQ(pageNames(*layout), QStringList({"First", "Second", "Third"}));
    EXPECT_FALSE(layout->pages[0].visible);
    EXPECT_TRUE(layout->pages[2].visible) << "no Visible attribute: shown";
    const InterfaceLayout::Page &second = layout->pages[1];
    ASSERT_EQ(second.toolBars.size(), 2);
    EXPECT_EQ(second.toolBars[0].caption, "Ay");
    // Toolbar A comes second in the file but sorts first on Index 0, and its button with Href "x"
    // is dropped, leaving one.
    EXPECT_EQ(second.toolBars[0].buttons.size(), 1) << "a button without a number is left out";
    EXPECT_TRUE(layout->quickAccess.isEmpty());
    EXPECT_TRUE(layout->mainMenu.isEmpty());
}

TEST(InterfaceLayout, RefusesWhatIsNoLayout) {
    const struct {
        const char *name;
        QByteArray xml;
    } cases[] = {
        {"empty", ""},
        {"not well-formed", "<Interface><Ribbon><Page Name=\"A\"></Ribbon>"},
        {"another root", "<Ribbon><Page Name=\"A\"/></Ribbon>"},
        {"no pages", "<Interface><Ribbon/><MainMenu/></Interface>"},
    };
    for (const auto &c : cases) {
        QString error;
        // Every case must both fail and leave a non-empty error message.
        EXPECT_FALSE(InterfaceLayout::parse(c.xml, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(InterfaceLayout, FallsBackToTheBuiltInLayout) {
    const struct {
        const char *name;
        std::optional<QByteArray> file; // none: no Interface.xml at all
        int pages;
        bool fallback;
    } cases[] = {
        {"missing", std::nullopt, 7, true},
        {"damaged", QByteArray("<Interface Version=\"1.67\"><Ribbon><Page"), 7, true},
        {"another root", QByteArray("<Layout/>"), 7, true},
        {"the user's own", smallLayout, 3, false},
    };
    // A missing, damaged or wrongly rooted file yields the seven built-in pages and reports a
    // problem. A valid user file is used as it is, with no problem reported.
    for (const auto &c : cases) {
        std::optional<ScopedDataFile> file;
        // A data file is created only when the case gives content, so the missing case runs with
        // none.
        if (c.file)
            file.emplace("Interface.xml", *c.file);
        QString problem;
        const InterfaceLayout layout = InterfaceLayout::load(problem);
        EXPECT_EQ(layout.pages.size(), c.pages) << c.name;
        EXPECT_EQ(!problem.isEmpty(), c.fallback) << c.name << ": " << problem.toStdString();
    }
}
