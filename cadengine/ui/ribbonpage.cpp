/*
 * Holds one ribbon tab's toolbars in a row that scrolls sideways. addGroup inserts each new group
 * before the row's trailing stretch, which keeps the groups packed to the left, and records it in
 * m_groups, which group() searches in insertion order. The page watches its content's layout
 * requests so its fixed height follows the toolbars. updateGroups hides toolbars that have no
 * buttons.
 */
#include "ui/ribbonpage.h"

#include "ui/ribbongroup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

namespace cadengine {

RibbonPage::RibbonPage(const QString &name, const QString &caption, bool visible, QWidget *parent)
    : QScrollArea(parent), m_name(name), m_layoutCaption(caption), m_listed(visible) {
    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(2, 2, 2, 0);
    m_row->setSpacing(2);
    m_row->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The size policy fixes the page's height, and sizeHint derives it from the content. This
    // filter lets the page recompute that height whenever the content's layout changes.
    content->installEventFilter(this);
}

// As tall as the toolbars plus room for the scroll bar, so it never covers
// their captions; as narrow as the window wants.
QSize RibbonPage::sizeHint() const {
    const int height = widget()->minimumSizeHint().height() + horizontalScrollBar()->sizeHint().height();
    return QSize(QScrollArea::sizeHint().width(), height);
}

QSize RibbonPage::minimumSizeHint() const {
    // The width floor is three scroll bar widths, whatever the toolbars need, so a narrow window
    // scrolls the row instead.
    return QSize(horizontalScrollBar()->sizeHint().width() * 3, sizeHint().height());
}

// The toolbars' size changes with texts and buttons; the ribbon follows.
bool RibbonPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

bool RibbonPage::matches(const QString &text, const QString &shownCaption) const {
    // Uses the same rule as RibbonGroup::matches, but the shown caption is passed in because the
    // page does not store it.
    return text == m_name || (!text.isEmpty() && (text == m_layoutCaption || text == shownCaption));
}

RibbonGroup *RibbonPage::addGroup(const QString &name, const QString &caption) {
    auto *added = new RibbonGroup(name, caption, widget());
    m_row->insertWidget(m_row->count() - 1, added);
    m_groups << added;
    return added;
}

RibbonGroup *RibbonPage::group(const QString &text) const {
    for (RibbonGroup *candidate : m_groups) {
        if (candidate->matches(text))
            return candidate;
    }
    return nullptr;
}

bool RibbonPage::updateGroups() {
    bool any = false;
    for (RibbonGroup *each : m_groups) {
        each->setVisible(each->hasButtons());
        // any turns true at the first group that has a button. The loop still visits every later
        // group, so each one's visibility is updated.
        any = any || each->hasButtons();
    }
    updateGeometry();
    return any;
}

} // namespace cadengine
