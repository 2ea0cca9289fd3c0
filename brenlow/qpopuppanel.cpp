/*
 * A frameless Qt::Popup frame that stacks labels and buttons in a vertical layout with fixed
 * margins. showBelow sizes it to its content, centres it horizontally under the anchor and clamps
 * it inside the available area of the screen under the anchor, or of the primary screen.
 */
#include "qpopuppanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

QPopupPanel::QPopupPanel(QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_layout(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    m_layout->setContentsMargins(12, 10, 12, 10);
    m_layout->setSpacing(8);
}

void QPopupPanel::addText(const QString &text) {
    auto *label = new QLabel(text, this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_layout->addWidget(label);
}

QPushButton *QPopupPanel::addButton(const QString &text) {
    auto *button = new QPushButton(text, this);
    m_layout->addWidget(button);
    return button;
}

void QPopupPanel::showBelow(const QPoint &anchor) {
    adjustSize();
    QRect frame(QPoint(anchor.x() - width() / 2, anchor.y()), size());
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The qMax upper bound keeps qBound valid when the panel is wider than the area, so it is
        // pinned to the left edge; the next line does the same for the top.
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - width() + 1)));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - height() + 1)));
    }
    move(frame.topLeft());
    show();
}
