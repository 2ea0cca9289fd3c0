/*
 * Shows the current drawing's file name centred in a fixed-height row, with the full path as
 * tooltip.
 */
#include "ui/ribboncaption.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace cadengine {

RibbonCaption::RibbonCaption(QWidget *parent) : QWidget(parent), m_title(new QLabel(this)) {
    setFixedHeight(Height);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setForegroundRole(QPalette::Dark);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_title);
}

void RibbonCaption::showDrawing(const QString &path) {
    // Only the file name is shown; an empty path clears both label and tooltip.
    m_title->setText(QFileInfo(path).fileName());
    m_title->setToolTip(path);
}

QString RibbonCaption::text() const {
    return m_title->text();
}

} // namespace cadengine
