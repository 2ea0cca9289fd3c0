/*
 * Builds display lists for one layout of a drawing and paints them through a Renderer under any
 * view transform. The constructor does all the setup: the chosen layout's list, a model-space list
 * for paper-space viewports, per-layer visibility and the bounds. fitTo or scaledTo then gives the
 * transform that paint takes.
 */
#include "render/drawingpainter.h"

#include "document/drawing.h"

#include <QPainter>

namespace cadengine {

DrawingPainter::DrawingPainter(const Drawing &drawing, int layout) {
    // A layout index out of range falls back to layout 0.
    const int index = layout >= 0 && layout < drawing.layouts().size() ? layout : 0;
    m_list.build(drawing, index);
    m_paperSpace = index < drawing.layouts().size() && drawing.layouts()[index].block != drawing.modelSpace();
    m_mmPerUnit = drawing.header.units == 1 ? 25.4 : 1.0; // $INSUNITS 1: inches
    // Only a layout with viewports needs the model list; it is built from layout 0 and stays null
    // otherwise.
    if (!m_list.viewports().isEmpty()) {
        m_model = std::make_unique<DisplayList>();
        m_model->build(drawing, 0);
    }
    m_renderer.setList(&m_list);
    m_renderer.setModel(m_model.get());
    // One visibility flag per layer, in the drawing's layer order.
    for (const Layer &layer : drawing.layers())
        m_shown << layer.isShown();
    m_bounds = m_list.bounds();
    // With nothing drawn, the header's extents, or else a 100 by 100 square, keep fitTo from
    // dividing by an empty size.
    if (isEmpty() || !m_bounds.isValid())
        m_bounds = drawing.header.extents.isValid() ? drawing.header.extents : QRectF(0, 0, 100, 100);
}

QTransform DrawingPainter::fitTo(const QRectF &target) const {
    // A zero side gives HUGE_VAL so the other side decides: bounds 200 by 100 into 1000 by 1000
    // give 5 and 10, so scale 5; both zero fall back to 1.
    const double horizontal = m_bounds.width() > 0 ? target.width() / m_bounds.width() : HUGE_VAL;
    const double vertical = m_bounds.height() > 0 ? target.height() / m_bounds.height() : HUGE_VAL;
    double scale = qMin(horizontal, vertical);
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    return scaledTo(target, scale);
}

QTransform DrawingPainter::scaledTo(const QRectF &target, double unitsPerDrawingUnit) const {
    const QPointF centre = m_bounds.center();
    const double s = unitsPerDrawingUnit;
    // y is negated so drawing y points up; the offsets put the bounds' centre on the target's
    // centre.
    return QTransform(s, 0, 0, -s, target.center().x() - centre.x() * s,
                      target.center().y() + centre.y() * s);
}

void DrawingPainter::paint(QPainter &painter, const QTransform &view, const QRectF &target,
                           const QColor &background) {
    // save and restore keep the clip from reaching the caller's later drawing; a transparent
    // background is not filled, but the renderer is handed white.
    painter.save();
    painter.setClipRect(target);
    if (background.alpha() > 0)
        painter.fillRect(target, background);
    m_renderer.paint(painter, view, m_shown, background.alpha() > 0 ? background : QColor(Qt::white), target);
    painter.restore();
}

} // namespace cadengine
