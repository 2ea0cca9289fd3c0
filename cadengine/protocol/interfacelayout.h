#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace cadengine {

// The ribbon and menu layout of Interface.xml: root <Interface> holding
// <QuickAccess>, <Ribbon> (pages of toolbars of buttons) and <MainMenu>.
// Buttons name the engine's commands by number (Href). Pages and toolbars
// come sorted by their Index.
class InterfaceLayout {
public:
    struct Button {
        int href = 0;
        int type = 3;
        bool isLarge() const { return type == 1; }
    };
    struct ToolBar {
        QString name;
        QString caption;
        int index = 0;
        QVector<Button> buttons;
    };
    struct Page {
        QString name;
        QString caption;
        int index = 0;
        bool visible = true;
        QVector<ToolBar> toolBars;
    };
    // A main-menu entry; one with a group opens a submenu of the group's buttons.
    struct MenuEntry {
        Button button;
        QString groupName;
        QString groupCaption;
        QVector<Button> group;
        bool isGroup() const { return !groupName.isEmpty() || !group.isEmpty(); }
    };

    QVector<Button> quickAccess;
    QVector<Page> pages;
    QVector<MenuEntry> mainMenu;

    // error: why the text is no layout (not XML, another root, no pages).
    static std::optional<InterfaceLayout> parse(const QByteArray &xml, QString &error);

    // The data folder's Interface.xml, or the built-in layout when that file
    // is missing or damaged; problem then says why, and is empty otherwise.
    static InterfaceLayout load(QString &problem);
    static InterfaceLayout builtIn();
    static QString path();
};

} // namespace cadengine
