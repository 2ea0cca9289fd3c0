#include "ui/drawingview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QUuid>

namespace cadengine {

DrawingView::DrawingView(const QString &file, const DrawingData &data, QWidget *parent)
    : QWidget(parent), m_file(file), m_guid(QUuid::createUuid().toString()), m_data(data) {
    setAutoFillBackground(false);
    // The view always shows the whole drawing for now; panning and zooming come with the real viewer.
    connect(addEntry(tr("Zoom Extents")), &QAction::triggered, this, QOverload<>::of(&QWidget::update));
    connect(addEntry(tr("Close Drawing")), &QAction::triggered, this, &DrawingView::closeRequested);
}

QAction *DrawingView::addEntry(const QString &caption) {
    auto *action = new QAction(caption, this);
    const QString handle = QStringLiteral("0x%1").arg(quintptr(action), 0, 16);
    connect(action, &QAction::triggered, this,
            [this, caption, handle] { emit contextEntry(caption, handle); });
    addAction(action);
    return action;
}

QList<QAction *> DrawingView::contextActions() const {
    return actions();
}

void DrawingView::setBackground(const QColor &color) {
    m_background = color;
    update();
}

void DrawingView::contextMenuEvent(QContextMenuEvent *event) {
    if (qEnvironmentVariable("BRENLOW_NONINTERACTIVE") == QLatin1String("1"))
        return;
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

QTransform DrawingView::fit() const {
    const QRectF box = m_data.bounds();
    const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
    if (box.isNull() || area.isEmpty())
        return QTransform();
    const double scale =
        qMin(area.width() / qMax(box.width(), 1e-9), area.height() / qMax(box.height(), 1e-9));
    // Drawing y grows upwards, screen y downwards.
    QTransform transform;
    transform.translate(area.center().x(), area.center().y());
    transform.scale(scale, -scale);
    transform.translate(-box.center().x(), -box.center().y());
    return transform;
}

void DrawingView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QColor ink = m_background.lightness() < 128 ? Qt::white : Qt::black;
    if (m_data.isEmpty()) {
        painter.setPen(ink);
        const QString note = tr("%1\n(no entities this view can draw yet)").arg(QFileInfo(m_file).fileName());
        painter.drawText(rect(), Qt::AlignCenter, note);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setTransform(fit());
    painter.drawLines(m_data.lines);
    for (const QPolygonF &polyline : m_data.polylines)
        painter.drawPolyline(polyline);
}

} // namespace cadengine
