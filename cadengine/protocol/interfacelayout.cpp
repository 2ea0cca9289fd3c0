/*
 * Reads Interface.xml with tinyxml2 into an InterfaceLayout: pages from <Ribbon>, each with its
 * toolbars and their buttons, then the quick-access buttons and the main menu. parse rejects text
 * that is not XML, has another root or yields no page, and gives a localized reason. load tries
 * the data folder's file first and falls back to the built-in copy. builtIn gives an empty layout
 * when even that copy cannot be read.
 */
#include "protocol/interfacelayout.h"

#include "document/datafolder.h"
#include "document/languagefile.h"

#include <QFile>
#include <algorithm>
#include <tinyxml2.h>

namespace cadengine {

using Element = tinyxml2::XMLElement;

static QString text(const Element *element, const char *name) {
    return QString::fromUtf8(element->Attribute(name));
}

// A missing or non-numeric attribute gives fallback; for example, Href="x" gives -1, and buttons()
// then drops that button.
static int number(const Element *element, const char *name, int fallback) {
    bool ok = false;
    const int value = text(element, name).toInt(&ok);
    return ok ? value : fallback;
}

// A null parent, meaning the element is absent, yields an empty list. Entries with a missing or
// negative Href are skipped, and a missing Type becomes 3, a small button.
static QVector<InterfaceLayout::Button> buttons(const Element *parent) {
    QVector<InterfaceLayout::Button> found;
    for (const Element *e = parent ? parent->FirstChildElement("ButtonHref") : nullptr; e;
         e = e->NextSiblingElement("ButtonHref")) {
        const int href = number(e, "Href", -1);
        if (href >= 0)
            found.append({href, number(e, "Type", 3)});
    }
    return found;
}

// Index orders pages and toolbars; without one, file order counts.
template <typename T> static void sortByIndex(QVector<T> &items) {
    std::stable_sort(items.begin(), items.end(), [](const T &a, const T &b) { return a.index < b.index; });
}

// position is the page's place in file order and serves as its Index when that attribute is
// missing or not a number, so unindexed pages keep their place. Toolbars get the same treatment
// through order.
static InterfaceLayout::Page page(const Element *element, int position) {
    InterfaceLayout::Page page{
        text(element, "Name"), text(element, "Caption"), number(element, "Index", position), true, {}};
    // Only Visible="false", in any case, hides a page; a missing or other value leaves it visible.
    page.visible = text(element, "Visible").compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    int order = 0;
    for (const Element *e = element->FirstChildElement("ToolBar"); e; e = e->NextSiblingElement("ToolBar")) {
        page.toolBars.append({text(e, "Name"), text(e, "Caption"), number(e, "Index", order++), buttons(e)});
    }
    sortByIndex(page.toolBars);
    return page;
}

static QVector<InterfaceLayout::MenuEntry> menu(const Element *parent) {
    QVector<InterfaceLayout::MenuEntry> entries;
    for (const Element *e = parent ? parent->FirstChildElement("ButtonHref") : nullptr; e;
         e = e->NextSiblingElement("ButtonHref")) {
        InterfaceLayout::MenuEntry entry{{number(e, "Href", -1), number(e, "Type", 3)}, {}, {}, {}};
        if (const Element *group = e->FirstChildElement("GroupItem")) {
            entry.groupName = text(group, "Name");
            entry.groupCaption = text(group, "Caption");
            entry.group = buttons(group);
        }
        // An entry is kept when it has a usable Href or a GroupItem with a name or buttons, so a
        // pure group may carry Href -1.
        if (entry.button.href >= 0 || entry.isGroup())
            entries.append(entry);
    }
    return entries;
}

std::optional<InterfaceLayout> InterfaceLayout::parse(const QByteArray &xml, QString &error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.constData(), size_t(xml.size())) != tinyxml2::XML_SUCCESS) {
        error = lngText("Messages/LayoutNotXml").arg(QString::fromUtf8(document.ErrorStr()));
        return std::nullopt;
    }
    const Element *root = document.RootElement();
    // qstrcmp is case-sensitive, so a root named <interface> is rejected.
    if (!root || qstrcmp(root->Name(), "Interface") != 0) {
        error = lngText("Messages/LayoutRoot");
        return std::nullopt;
    }
    InterfaceLayout layout;
    const Element *ribbon = root->FirstChildElement("Ribbon");
    int position = 0;
    for (const Element *e = ribbon ? ribbon->FirstChildElement("Page") : nullptr; e;
         e = e->NextSiblingElement("Page"))
        layout.pages.append(page(e, position++));
    if (layout.pages.isEmpty()) {
        error = lngText("Messages/LayoutNoPages");
        return std::nullopt;
    }
    // Because the sort is stable, pages with equal Index keep file order; for example, Index 2, 1,
    // 2 gives the 1 first, then the two 2s as they appear in the file.
    sortByIndex(layout.pages);
    layout.quickAccess = buttons(root->FirstChildElement("QuickAccess"));
    layout.mainMenu = menu(root->FirstChildElement("MainMenu"));
    return layout;
}

QString InterfaceLayout::path() {
    return DataFolder::path() + QStringLiteral("Interface.xml");
}

static std::optional<InterfaceLayout> read(const QString &path, QString &error) {
    QFile file(path);
    if (!file.exists()) {
        error = lngText("Messages/LayoutMissing");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return InterfaceLayout::parse(file.readAll(), error);
}

InterfaceLayout InterfaceLayout::builtIn() {
    QString error;
    // The error is discarded here. An unreadable built-in copy gives an empty layout with no
    // pages.
    return read(DataFolder::builtIn(QStringLiteral("Interface.xml")), error).value_or(InterfaceLayout());
}

InterfaceLayout InterfaceLayout::load(QString &problem) {
    problem.clear();
    // problem keeps the reason set by read, so the caller learns why the fallback was used even
    // though a layout is still returned.
    if (std::optional<InterfaceLayout> layout = read(path(), problem))
        return *layout;
    return builtIn();
}

} // namespace cadengine
