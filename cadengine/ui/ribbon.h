#pragma once

#include "protocol/interfacelayout.h"
#include "document/languagefile.h"
#include "protocol/menubutton.h"
#include "ui/ribboncommand.h"

#include <QHash>
#include <QIcon>
#include <QTabWidget>
#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace cadengine {

class RibbonGroup;
class RibbonPage;

// The engine's ribbon, built from an interface layout: pages as tabs,
// toolbars as groups, buttons bound to the engine's commands by Href; the
// File menu and the quick-access buttons left of the tabs. Buttons the host
// adds report their clicks; a page or toolbar without buttons stays hidden.
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    void build(const InterfaceLayout &layout, const QVector<RibbonCommand> &commands);
    void retranslate(const LanguageFile &texts, const LanguageFile &hints);
    // Enables what can run now; call when the engine's state changes.
    void refresh();

    void addButton(const MenuButton &button);
    // Where the File menu's recent drawings come from, asked each time it opens.
    void setRecentSource(std::function<QStringList(QString &error)> source) {
        m_recentSource = std::move(source);
    }
    QMenu *fileMenu() const { return m_menu; }
    QMenu *recentMenu() const { return m_recent; }

    // The first button showing this caption; the host's own come first.
    QToolButton *button(const QString &caption) const;
    QAction *action(int href) const { return m_actions.value(href); }
    RibbonPage *page(const QString &text) const;
    QList<RibbonPage *> pages() const { return m_pages; }
    QToolButton *menuButton() const { return m_menuButton; }
    QList<QToolButton *> quickAccess() const { return m_quickAccess; }

signals:
    void buttonClicked(const QString &caption, const QString &handle);
    void recentChosen(const QString &path);

private:
    QIcon icon(int href) const;
    QAction *commandAction(int href);
    QToolButton *commandButton(int href, bool large);
    void addPage(const InterfaceLayout::Page &layout);
    void buildMenu(const QVector<InterfaceLayout::MenuEntry> &entries);
    void fillRecent();
    void buildQuickAccess(const QVector<InterfaceLayout::Button> &buttons);
    RibbonPage *appendPage(const QString &caption);
    QToolButton *hostButton(RibbonGroup *group, const MenuButton &button);
    void updateVisibility();
    void updateToolTip(int href);
    QString buttonCaption(int href) const;
    const RibbonCommand *command(int href) const;

    QVector<RibbonCommand> m_commands;
    QHash<int, QAction *> m_actions;
    QList<RibbonPage *> m_pages;
    QList<QToolButton *> m_hostButtons;
    QList<QToolButton *> m_quickAccess;
    QHash<QMenu *, QPair<QString, QString>> m_submenus; // name, layout caption
    QToolButton *m_menuButton;
    QMenu *m_menu;
    QMenu *m_recent = nullptr;
    std::function<QStringList(QString &)> m_recentSource;
    QWidget *m_corner;
    LanguageFile m_texts;
    LanguageFile m_hints;
};

} // namespace cadengine
