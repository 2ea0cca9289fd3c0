/*
 * Lays out one ribbon toolbar as a grid above a caption. A large button spans all three rows of a
 * new column; small buttons stack in the current column until it holds three, then open the next
 * one. m_columns and m_smallRows carry that state between addButton calls, so buttons appear in
 * the order they were added. The caption is drawn in a colour blended toward the window colour,
 * and paintEvent draws a separator line at the right edge.
 */
#include "ui/ribbongroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadengine {

static constexpr int smallPerColumn = 3;

RibbonGroup::RibbonGroup(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent), m_name(name), m_layoutCaption(caption), m_grid(new QGridLayout),
      m_caption(new QLabel(caption, this)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(1);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QPalette quiet = m_caption->palette();
    const QColor text = quiet.color(QPalette::WindowText);
    const QColor window = quiet.color(QPalette::Window);
    // Mixes three parts text colour to two parts window colour in each channel; black text (0) on
    // a white window (255) gives (0 * 3 + 255 * 2) / 5 = 102, a mid grey.
    quiet.setColor(QPalette::WindowText, QColor((text.red() * 3 + window.red() * 2) / 5,
                                                (text.green() * 3 + window.green() * 2) / 5,
                                                (text.blue() * 3 + window.blue() * 2) / 5));
    m_caption->setPalette(quiet);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 6, 1);
    layout->setSpacing(0);
    layout->addLayout(m_grid, 1);
    layout->addWidget(m_caption);
}

QString RibbonGroup::caption() const {
    return m_caption->text();
}

bool RibbonGroup::matches(const QString &text) const {
    // An empty text can match only an empty name, never an empty caption.
    return text == m_name || (!text.isEmpty() && (text == m_layoutCaption || text == caption()));
}

void RibbonGroup::setShownCaption(const QString &caption) {
    m_caption->setText(caption);
}

void RibbonGroup::addButton(QToolButton *button, bool large) {
    button->setParent(this);
    if (large) {
        // Marking the new column full makes the next small button open a column of its own rather
        // than sit under this one.
        m_grid->addWidget(button, 0, m_columns++, smallPerColumn, 1);
        m_smallRows = smallPerColumn;
        return;
    }
    // m_smallRows starts at 3, so the very first small button also takes this branch: m_columns
    // becomes 1 and the button goes into column 0.
    if (m_smallRows == smallPerColumn) {
        ++m_columns;
        m_smallRows = 0;
    }
    m_grid->addWidget(button, m_smallRows++, m_columns - 1, Qt::AlignLeft | Qt::AlignVCenter);
}

QList<QToolButton *> RibbonGroup::buttons() const {
    return findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// A thin line at the right edge separates the groups.
void RibbonGroup::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(width() - 1, 6, width() - 1, height() - 6);
}

} // namespace cadengine
