/*
 * Builds the host's ribbon buttons into tabs. addButton finds or creates the tab by caption, then
 * the group box by title, then the button by its text, so every level is keyed by caption. Clicks
 * are reported through buttonClicked with the button's current text and stored handle. The strip
 * stays hidden until the first button arrives.
 */
#include "ui/ribbonstrip.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>
#include <QVariant>

namespace cadengine {

RibbonStrip::RibbonStrip(QWidget *parent) : QTabWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setVisible(false);
}

void RibbonStrip::addButton(const MenuButton &button) {
    QGroupBox *group = toolBar(page(button.page), button.toolBar);
    QToolButton *tool = findIn(group, button.caption);
    if (!tool) {
        tool = new QToolButton(group);
        group->layout()->addWidget(tool);
        connect(tool, &QToolButton::clicked, this,
                [this, tool] { emit buttonClicked(tool->text(), tool->property("handle").toString()); });
    }
    // A button added again under the same caption replaces the old one.
    tool->setText(button.caption);
    tool->setProperty("handle", button.handle);
    const int side = button.isLarge() ? 32 : 16;
    tool->setIconSize(QSize(side, side));
    tool->setToolButtonStyle(button.isLarge() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    QPixmap icon;
    // Icon bytes that are empty or fail to decode leave the button's earlier icon in place, or no
    // icon at all.
    if (icon.loadFromData(button.icon))
        tool->setIcon(icon);
    setVisible(true);
}

QToolButton *RibbonStrip::button(const QString &caption) const {
    // Searches every tab, so when the same caption appears on two toolbars the first button found
    // is returned.
    return findIn(this, caption);
}

QWidget *RibbonStrip::page(const QString &caption) {
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == caption)
            return widget(i);
    }
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addStretch();
    addTab(page, caption);
    return page;
}

QGroupBox *RibbonStrip::toolBar(QWidget *page, const QString &caption) {
    // findChildren searches recursively, so two toolbars with the same title on one page end up as
    // one box.
    for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
        if (group->title() == caption)
            return group;
    }
    auto *group = new QGroupBox(caption, page);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *pageLayout = static_cast<QHBoxLayout *>(page->layout());
    // The box goes in before the stretch added when the page was created, so toolbars stay packed
    // to the left in the order they arrived.
    pageLayout->insertWidget(pageLayout->count() - 1, group);
    return group;
}

QToolButton *RibbonStrip::findIn(const QObject *group, const QString &caption) {
    for (QToolButton *tool : group->findChildren<QToolButton *>()) {
        if (tool->text() == caption)
            return tool;
    }
    return nullptr;
}

} // namespace cadengine
