/*
 * Builds the ribbon's tabs, File menu and quick-access row from a layout, binding each Href to one
 * shared QAction whose enabled state, caption and tooltip come from the command table and the
 * language files. build must run first: it stores the commands that command() and icon() search,
 * creates pages, menu and quick access, then retranslate fills in texts, tooltips, enabled state
 * and tab visibility. Buttons the host adds later through addButton sit beside these, are found by
 * caption and report clicks through buttonClicked. Pages and tabs are appended together, so a
 * page's index in m_pages is also its tab index.
 */
#include "ui/ribbon.h"

#include "ui/editorshortcuts.h"
#include "ui/ribbongroup.h"
#include "ui/ribbonpage.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

// Outside any namespace, as Qt requires; the icons sit in a static library.
static void loadIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace cadengine {

static QString shown(const LanguageFile &texts, const QString &key, const QString &fallback) {
    const QString text = texts.value(key);
    return text.isEmpty() ? fallback : text;
}

// Large buttons get 32-pixel icons with the caption below and stretch to the group's height; small
// ones get 16-pixel icons with the caption beside.
static QToolButton *toolButton(bool large) {
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    const int side = large ? 32 : 16;
    button->setIconSize(QSize(side, side));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (large)
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
}

Ribbon::Ribbon(QWidget *parent)
    : QTabWidget(parent), m_menuButton(new QToolButton), m_menu(new QMenu(this)),
      m_corner(new QWidget(this)) {
    // Registers the icon resources before any action built later loads an icon path from them.
    loadIcons();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_menu->setToolTipsVisible(true);
    // The object name scopes the style sheet below to this one button, so every other tool button
    // keeps the default look.
    m_menuButton->setObjectName(QStringLiteral("ribbonMenuButton"));
    m_menuButton->setMenu(m_menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(
        QStringLiteral("QToolButton#ribbonMenuButton { background: #2f6fb5; color: white; font-weight: bold;"
                       " border: none; border-radius: 2px; padding: 2px 10px; }"
                       "QToolButton#ribbonMenuButton:hover { background: #3f7fc5; }"
                       "QToolButton#ribbonMenuButton::menu-indicator { image: none; }"));
    // The corner row holds the menu button, then spacing, then the quick-access buttons that
    // buildQuickAccess appends; adding the parentless menu button here places it inside m_corner.
    auto *row = new QHBoxLayout(m_corner);
    row->setContentsMargins(2, 1, 6, 1);
    row->setSpacing(1);
    row->addWidget(m_menuButton);
    row->addSpacing(6);
    setCornerWidget(m_corner, Qt::TopLeftCorner);
}

void Ribbon::build(const InterfaceLayout &layout, const QVector<RibbonCommand> &commands) {
    // Stored before anything is built, because commandAction, icon and every caption look commands
    // up here.
    m_commands = commands;
    for (const InterfaceLayout::Page &each : layout.pages)
        addPage(each);
    buildMenu(layout.mainMenu);
    buildQuickAccess(layout.quickAccess);
    // Reapplies the texts already held so the actions just created get captions, tooltips, enabled
    // state and tab visibility; a later retranslate replaces them.
    retranslate(m_texts, m_hints);
}

QIcon Ribbon::icon(int href) const {
    const RibbonCommand *bound = command(href);
    // A missing command gives an empty icon name, which iconPath turns into the plain "drawing"
    // sheet.
    return QIcon(RibbonCommand::iconPath(bound ? bound->icon : QString()));
}

QAction *Ribbon::commandAction(int href) {
    // One action per Href, cached: a command shown on a page, in the menu and in quick access
    // shares it, so enabling or retranslating it once updates every place.
    if (QAction *existing = m_actions.value(href))
        return existing;
    auto *created = new QAction(icon(href), QString(), this);
    connect(created, &QAction::triggered, this, [this, href] {
        const RibbonCommand *bound = command(href);
        // Checked again at trigger time, since the engine's state may have changed since the last
        // refresh enabled the action.
        if (bound && bound->isEnabled())
            bound->run();
        // Running a command can open or close a drawing, so every action's enabled state is
        // recomputed afterwards.
        refresh();
    });
    m_actions.insert(href, created);
    return created;
}

// Large buttons break a caption after its first word, as ribbons do, to stay
// narrow.
static QString underIcon(const QString &caption) {
    // Example: "Zoom Extents" becomes "Zoom\nExtents"; "Pan" becomes "Pan\n".
    const int space = caption.indexOf(QLatin1Char(' '));
    // One-word captions keep the first line too, so all captions start level.
    return space < 0 ? caption + QLatin1Char('\n')
                     : caption.left(space) + QLatin1Char('\n') + caption.mid(space + 1);
}

QToolButton *Ribbon::commandButton(int href, bool large) {
    QToolButton *button = toolButton(large);
    QAction *action = commandAction(href);
    button->setDefaultAction(action);
    if (large) {
        // Runs after the button has taken the action's text.
        const auto wrap = [button, action] { button->setText(underIcon(action->text())); };
        // Rewraps whenever retranslate sets new text on the shared action; small buttons show the
        // action's text unchanged.
        connect(action, &QAction::changed, button, wrap);
        wrap();
    }
    return button;
}

void Ribbon::addPage(const InterfaceLayout::Page &layout) {
    auto *added = new RibbonPage(layout.name, layout.caption, layout.visible, this);
    for (const InterfaceLayout::ToolBar &bar : layout.toolBars) {
        RibbonGroup *group = added->addGroup(bar.name, bar.caption);
        for (const InterfaceLayout::Button &each : bar.buttons)
            group->addButton(commandButton(each.href, each.isLarge()), each.isLarge());
    }
    // Appended to m_pages and added as a tab together, keeping index i the same in both for
    // retranslate and updateVisibility.
    m_pages << added;
    addTab(added, layout.caption);
}

void Ribbon::buildMenu(const QVector<InterfaceLayout::MenuEntry> &entries) {
    for (const InterfaceLayout::MenuEntry &entry : entries) {
        // A plain entry adds its shared command action; a group becomes a submenu titled by its
        // group caption, with the icon of its own button's Href.
        if (!entry.isGroup()) {
            m_menu->addAction(commandAction(entry.button.href));
            continue;
        }
        QMenu *submenu = m_menu->addMenu(icon(entry.button.href), entry.groupCaption);
        submenu->setToolTipsVisible(true);
        // Keeps the group's name and layout caption so retranslate can retitle the submenu from
        // its "Groups/" key.
        m_submenus.insert(submenu, {entry.groupName, entry.groupCaption});
        for (const InterfaceLayout::Button &each : entry.group)
            submenu->addAction(commandAction(each.href));
    }
    m_menu->addSeparator();
    // Created after all layout entries, so the recent list always sits last, below the separator;
    // retranslate gives it its title.
    m_recent = m_menu->addMenu(QString());
    m_recent->setToolTipsVisible(true);
    // The recent list is rebuilt each time the File menu opens, so it shows the source's current
    // list.
    connect(m_menu, &QMenu::aboutToShow, this, &Ribbon::fillRecent);
}

void Ribbon::fillRecent() {
    m_recent->clear();
    QString error;
    // Without a source the list is empty; the error string the source fills in becomes the
    // placeholder's tooltip.
    const QStringList paths = m_recentSource ? m_recentSource(error) : QStringList();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        // "&1" .. "&9", then "1&0": the number is the menu key.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QAction *entry = m_recent->addAction(QStringLiteral("%1 %2").arg(number, QFileInfo(path).fileName()));
        entry->setToolTip(path);
        entry->setData(path);
        // The full path is captured by value, so the signal carries it rather than the shown file
        // name.
        connect(entry, &QAction::triggered, this, [this, path] { emit recentChosen(path); });
    }
    if (paths.isEmpty()) {
        QAction *none = m_recent->addAction(m_texts.text(QStringLiteral("Ribbon/NoRecent")));
        none->setEnabled(false);
        none->setToolTip(error);
    }
}

void Ribbon::buildQuickAccess(const QVector<InterfaceLayout::Button> &buttons) {
    for (const InterfaceLayout::Button &each : buttons) {
        QToolButton *button = commandButton(each.href, false);
        // Quick-access buttons show only their icon; the caption still reaches the user through
        // the tooltip from updateToolTip.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setParent(m_corner);
        m_corner->layout()->addWidget(button);
        m_quickAccess << button;
    }
}

void Ribbon::retranslate(const LanguageFile &texts, const LanguageFile &hints) {
    m_texts = texts;
    m_hints = hints;
    for (int i = 0; i < m_pages.size(); ++i) {
        // Each label comes from the language file by key, such as "Pages/" plus the page name,
        // falling back to the layout caption when the key gives nothing.
        setTabText(i, shown(texts, QStringLiteral("Pages/") + m_pages[i]->name(), m_pages[i]->caption()));
        for (RibbonGroup *group : m_pages[i]->groups())
            group->setShownCaption(
                shown(texts, QStringLiteral("ToolBars/") + group->name(), group->layoutCaption()));
    }
    for (auto it = m_submenus.cbegin(); it != m_submenus.cend(); ++it)
        it.key()->setTitle(shown(texts, QStringLiteral("Groups/") + it.value().first, it.value().second));
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        it.value()->setText(buttonCaption(it.key()));
        // Tooltips include the caption, so they are rebuilt after the text is set.
        updateToolTip(it.key());
    }
    m_menuButton->setText(texts.text(QStringLiteral("Ribbon/Menu")));
    if (m_recent)
        m_recent->setTitle(texts.text(QStringLiteral("Ribbon/Recent")));
    m_corner->setToolTip(texts.text(QStringLiteral("Ribbon/QuickAccess")));
    // Enabled state and tab visibility are recomputed last, once every caption is in place.
    refresh();
    updateVisibility();
}

QString Ribbon::buttonCaption(int href) const {
    // Caption order: the language file's "Buttons/<href>", then the command's own name, then the
    // "Ribbon/Unknown" text with the Href filled in.
    const QString text = m_texts.value(QStringLiteral("Buttons/%1").arg(href));
    if (!text.isEmpty())
        return text;
    if (const RibbonCommand *bound = command(href))
        return bound->name;
    return m_texts.text(QStringLiteral("Ribbon/Unknown")).arg(href);
}

const RibbonCommand *Ribbon::command(int href) const {
    // Linear search of the table; the pointer returned points into m_commands.
    for (const RibbonCommand &each : m_commands) {
        if (each.href == href)
            return &each;
    }
    return nullptr;
}

void Ribbon::updateToolTip(int href) {
    const RibbonCommand *bound = command(href);
    const bool available = bound && bound->isAvailable();
    // Commands without a run function show the "not available" text in place of their hint.
    const QString hint = available ? m_hints.value(QStringLiteral("Buttons/%1").arg(href))
                                   : m_texts.text(QStringLiteral("Ribbon/NotAvailable"));
    // Example: caption Save with a shortcut and a hint gives "<b>Save</b> (shortcut)<br/>hint";
    // each part is HTML-escaped because the tooltip is rich text.
    QString tip = QStringLiteral("<b>%1</b>").arg(buttonCaption(href).toHtmlEscaped());
    const QKeySequence keys = EditorShortcuts::keysFor(href);
    if (!keys.isEmpty())
        tip += QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText).toHtmlEscaped());
    if (!hint.isEmpty())
        tip += QStringLiteral("<br/>") + hint.toHtmlEscaped();
    m_actions.value(href)->setToolTip(tip);
}

void Ribbon::refresh() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const RibbonCommand *bound = command(it.key());
        // An Href with no command in the table stays disabled.
        it.value()->setEnabled(bound && bound->isEnabled());
    }
}

void Ribbon::updateVisibility() {
    for (int i = 0; i < m_pages.size(); ++i) {
        // updateGroups runs for every page before the listed check, so groups are updated even on
        // pages that stay hidden.
        const bool filled = m_pages[i]->updateGroups();
        setTabVisible(i, m_pages[i]->isListed() && filled);
    }
}

RibbonPage *Ribbon::page(const QString &text) const {
    for (int i = 0; i < m_pages.size(); ++i) {
        // The page decides the match, given both the text and its current tab text.
        if (m_pages[i]->matches(text, tabText(i)))
            return m_pages[i];
    }
    return nullptr;
}

RibbonPage *Ribbon::appendPage(const QString &caption) {
    // Host pages use the caption as both name and caption and are always listed.
    auto *added = new RibbonPage(caption, caption, true, this);
    m_pages << added;
    addTab(added, caption);
    return added;
}

void Ribbon::addButton(const MenuButton &button) {
    RibbonPage *target = page(button.page);
    // Missing pages and toolbars are created on demand, named by the caption the host gave.
    if (!target)
        target = appendPage(button.page);
    RibbonGroup *group = target->group(button.toolBar);
    if (!group)
        group = target->addGroup(button.toolBar, button.toolBar);
    QToolButton *tool = hostButton(group, button);
    // A button added again under the same caption replaces the old one.
    tool->setProperty("caption", button.caption);
    // Only the shown text is wrapped; the "caption" property keeps the unwrapped caption that
    // button() and the click signal use.
    tool->setText(button.isLarge() ? underIcon(button.caption) : button.caption);
    tool->setToolTip(button.caption);
    tool->setProperty("handle", button.handle);
    QPixmap icon;
    // Icon bytes that fail to load leave the button with an empty icon.
    tool->setIcon(icon.loadFromData(button.icon) ? QIcon(icon) : QIcon());
    // A page that just gained its first button becomes visible here.
    updateVisibility();
}

QToolButton *Ribbon::hostButton(RibbonGroup *group, const MenuButton &button) {
    for (QToolButton *existing : qAsConst(m_hostButtons)) {
        // Reuses a button in the same group with the same caption, so only its text, handle and
        // icon are updated.
        if (existing->parent() == group && existing->property("caption").toString() == button.caption)
            return existing;
    }
    QToolButton *tool = toolButton(button.isLarge());
    connect(tool, &QToolButton::clicked, this, [this, tool] {
        // Properties are read at click time, so a handle replaced by a later addButton is the one
        // reported.
        emit buttonClicked(tool->property("caption").toString(), tool->property("handle").toString());
    });
    group->addButton(tool, button.isLarge());
    m_hostButtons << tool;
    return tool;
}

QToolButton *Ribbon::button(const QString &caption) const {
    // Host buttons are searched first by their stored caption, then every tool button in the
    // ribbon by its shown text.
    for (QToolButton *tool : m_hostButtons) {
        if (tool->property("caption").toString() == caption)
            return tool;
    }
    for (QToolButton *tool : findChildren<QToolButton *>()) {
        if (tool->text() == caption)
            return tool;
    }
    return nullptr;
}

} // namespace cadengine
