/*
 * Draws one layout of a Drawing into a widget and turns wheel, mouse and key input into zoom, pan,
 * click and window signals. Each layout's DisplayList is built on first use and kept in m_lists,
 * and list 0 is also built when the current layout has viewports, because the renderer takes it as
 * its model. m_places keeps each layout's scale and centre so switching back restores the view.
 * The view is a scale in pixels per drawing unit plus a centre in drawing units, and transform(),
 * toWorld() and toPixel() derive from these with y flipped. paintEvent keeps the last frame, and
 * after a whole-pixel pan it shifts that frame and renders only the strips that came into view.
 */
#include "ui/drawingviewcanvas.h"

#include "document/drawing.h"
#include "document/languagefile.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace cadengine {

namespace {

constexpr double margin = 0.05;     // of the window, around the drawing at zoom extents
constexpr double stepFactor = 1.25; // one zoom in or out
constexpr double wheelFactor = 1.2; // one wheel notch

} // namespace

DrawingViewCanvas::DrawingViewCanvas(const Drawing &drawing, QWidget *parent)
    : QWidget(parent), m_drawing(drawing), m_lists(drawing.layouts().size()),
      m_places(drawing.layouts().size()) {
    // paintEvent covers every pixel with the frame image, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes mouseMoveEvent run with no button held, so cursorMoved follows the pointer
    // all the time.
    setMouseTracking(true);
    // Focus is needed for the Space key presses that turn a left drag into a pan.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    // Visibility starts from each layer's own state, indexed like drawing.layers().
    for (const Layer &layer : drawing.layers())
        m_shown << layer.isShown();
    // m_layout is already 0, so this first stores the default Place (fit pending, so scale 0) into
    // m_places[0], then reads it back and leaves the fit pending.
    setLayout(0);
}

// setLayout and rebuild build a layout's list before making it current.
const DisplayList &DrawingViewCanvas::displayList() const {
    return *m_lists[m_layout];
}

void DrawingViewCanvas::setLayout(int index) {
    // Out-of-range indices leave the view as it is.
    if (index < 0 || index >= m_lists.size())
        return;
    // Saves the view being left. A layout still waiting for its fit is stored with scale 0, so it
    // fits again when it comes back.
    m_places[m_layout] = Place{m_fitPending ? 0.0 : m_scale, m_centre};
    m_layout = index;
    if (!m_lists[index]) {
        m_lists[index] = std::make_shared<DisplayList>();
        m_lists[index]->build(m_drawing, index);
    }
    // The renderer is given list 0 as its model just below, so a layout with viewports needs it
    // built.
    if (!m_lists[index]->viewports().isEmpty() && !m_lists[0]) {
        m_lists[0] = std::make_shared<DisplayList>();
        m_lists[0]->build(m_drawing, 0);
    }
    m_renderer.setList(m_lists[index].get());
    m_renderer.setModel(m_lists[0].get());
    const Place place = m_places[index];
    // A stored scale of 0 means the layout was never fitted. It fits now if the widget has a size
    // and is visible, otherwise at the next resize or paint.
    m_fitPending = place.scale <= 0;
    m_scale = m_fitPending ? 1.0 : place.scale;
    m_centre = place.centre;
    if (m_fitPending && !size().isEmpty() && isVisible())
        zoomExtents();
    // The cached frame shows the previous layout, so the next paint must not reuse it.
    m_frameValid = false;
    changed();
}

void DrawingViewCanvas::setBackground(const QColor &color) {
    m_background = color;
    redraw();
}

void DrawingViewCanvas::setLayerShown(int layer, bool shown) {
    // An unknown layer, or no change, does nothing, which avoids a needless full redraw.
    if (layer < 0 || layer >= m_shown.size() || m_shown[layer] == shown)
        return;
    m_shown[layer] = shown;
    redraw();
}

// What zoom extents fits: everything drawn, else the extents the header gives.
QRectF DrawingViewCanvas::extents() const {
    if (!displayList().primitives().isEmpty())
        return displayList().bounds();
    // The header's extents apply only to layout 0, model space.
    if (m_layout == 0 && m_drawing.header.extents.isValid())
        return m_drawing.header.extents;
    // Last resort when nothing is drawn and there are no usable header extents: a 100 by 100
    // square at the origin.
    return QRectF(0, 0, 100, 100);
}

void DrawingViewCanvas::zoomExtents() {
    const QRectF box = extents();
    // Example: a 1000×600 widget with a margin of 0.05 leaves 900×540 pixels. A 200×100 box gives
    // horizontal 4.5 and vertical 5.4, so the scale becomes 4.5 pixels per unit.
    const double usableWidth = width() * (1 - 2 * margin);
    const double usableHeight = height() * (1 - 2 * margin);
    // A flat box gets HUGE_VAL on that axis, so the other axis decides. When both sides are zero,
    // fit is infinite and the scale falls back to 1.
    const double horizontal = box.width() > 0 ? usableWidth / box.width() : HUGE_VAL;
    const double vertical = box.height() > 0 ? usableHeight / box.height() : HUGE_VAL;
    const double fit = qMin(horizontal, vertical);
    m_scale = std::isfinite(fit) && fit > 0 ? fit : 1.0;
    m_centre = box.center();
    // With no size yet the usable sizes are 0, so fit is 0 and the scale is 1. The fit then stays
    // pending until a real size arrives.
    m_fitPending = size().isEmpty();
    changed();
}

void DrawingViewCanvas::zoomAt(QPointF pixel, double factor) {
    // The drawing point under the cursor is taken before the scale changes, so it can be put back
    // under the same pixel.
    const QPointF world = toWorld(pixel);
    const double span = qMax(extents().width(), extents().height());
    // Zooming out stops when the extents span a thousandth of the widget's smaller side. Example:
    // a span of 1000 units in a 500-pixel-high widget gives a minimum of 1e-3·500/1000 = 5e-4
    // pixels per unit. The maximum is 1e12 times that.
    const double smallest = span > 0 ? 1e-3 * qMin(width(), height()) / span : 1e-9;
    m_scale = qBound(smallest, m_scale * factor, smallest * 1e12);
    // This is toWorld solved for the centre, so that world maps back onto pixel. The y term has
    // the opposite sign because pixel y grows downwards.
    m_centre = QPointF(world.x() - (pixel.x() - width() / 2.0) / m_scale,
                       world.y() + (pixel.y() - height() / 2.0) / m_scale);
    changed();
}

void DrawingViewCanvas::setPanMode(bool on) {
    m_panMode = on;
    updateCursor();
}

void DrawingViewCanvas::panBy(QPointF pixels) {
    // Drawing y grows upwards, hence the flipped sign. Dragging 10 pixels right and 10 down at
    // scale 2 moves the centre by (-5, +5), so the drawing follows the pointer.
    m_centre -= QPointF(pixels.x() / m_scale, -pixels.y() / m_scale);
    changed();
}

QTransform DrawingViewCanvas::transform() const {
    // Maps x to s·x + w/2 − cx·s and y to −s·y + h/2 + cy·s. This puts the centre on the widget's
    // middle and flips y.
    return QTransform(m_scale, 0, 0, -m_scale, width() / 2.0 - m_centre.x() * m_scale,
                      height() / 2.0 + m_centre.y() * m_scale);
}

QPointF DrawingViewCanvas::toWorld(QPointF pixel) const {
    // Inverse of transform(), written out directly.
    return QPointF(m_centre.x() + (pixel.x() - width() / 2.0) / m_scale,
                   m_centre.y() - (pixel.y() - height() / 2.0) / m_scale);
}

QPointF DrawingViewCanvas::toPixel(QPointF world) const {
    return transform().map(world);
}

void DrawingViewCanvas::changed() {
    // m_frameValid is left alone, so the next paint may still reuse the frame if only a pan
    // happened.
    update();
    emit viewChanged();
}

void DrawingViewCanvas::redraw() {
    // The view did not move, so no viewChanged is emitted.
    m_frameValid = false;
    update();
}

void DrawingViewCanvas::rebuild() {
    // Every list is dropped. The others are rebuilt lazily when setLayout next picks their layout,
    // while scale, centre and m_places are kept.
    for (std::shared_ptr<DisplayList> &list : m_lists)
        list.reset();
    const int current = m_layout;
    m_lists[current] = std::make_shared<DisplayList>();
    m_lists[current]->build(m_drawing, current);
    if (!m_lists[current]->viewports().isEmpty() && !m_lists[0]) {
        m_lists[0] = std::make_shared<DisplayList>();
        m_lists[0]->build(m_drawing, 0);
    }
    m_renderer.setList(m_lists[current].get());
    m_renderer.setModel(m_lists[0].get());
    redraw();
}

void DrawingViewCanvas::renderArea(QImage &image, const QRectF &area) {
    QPainter painter(&image);
    // The clip keeps both the fill and the renderer inside area, which during a pan is only an
    // exposed strip.
    painter.setClipRect(area);
    painter.fillRect(area, m_background);
    if (displayList().primitives().isEmpty()) {
        // Text colour is chosen to contrast with the background. It is laid out on the whole
        // widget but clipped to area.
        painter.setPen(m_background.lightness() < 128 ? Qt::white : Qt::black);
        painter.drawText(rect(), Qt::AlignCenter,
                         lngText("Drawing/NothingToShow").arg(m_drawing.layouts()[m_layout].name));
        return;
    }
    m_renderer.paint(painter, transform(), m_shown, m_background, area);
}

void DrawingViewCanvas::paintEvent(QPaintEvent *) {
    // Carries out a fit that was deferred because the widget had no size.
    if (m_fitPending && !size().isEmpty())
        zoomExtents();
    const QTransform view = transform();
    const double ratio = devicePixelRatioF();
    // How far the view's translation moved since the cached frame was drawn.
    const QPointF shift(view.dx() - m_frameView.dx(), view.dy() - m_frameView.dy());
    // The frame is reused only at the same device size, the same scale, a whole-pixel shift and an
    // integer pixel ratio. Example: a pan of (12, -3) at ratio 1 copies the old image offset by
    // that amount and renders only the uncovered L-shaped band. Any zoom, resize or fractional
    // shift renders everything.
    const bool panned = m_frameValid && m_frame.size() == size() * ratio && view.m11() == m_frameView.m11() &&
                        view.m22() == m_frameView.m22() &&
                        std::abs(shift.x() - std::round(shift.x())) < 1e-6 &&
                        std::abs(shift.y() - std::round(shift.y())) < 1e-6 && ratio == std::round(ratio);
    if (panned) {
        QImage next(m_frame.size(), QImage::Format_RGB32);
        next.setDevicePixelRatio(ratio);
        const QPoint offset = shift.toPoint();
        {
            QPainter painter(&next);
            painter.drawImage(offset, m_frame);
        }
        // The difference of the two regions yields the rectangles left uncovered by the shifted
        // old frame.
        for (const QRect &exposed : QRegion(rect()) - QRegion(rect().translated(offset)))
            renderArea(next, exposed);
        m_frame = next;
    } else {
        m_frame = QImage(size() * ratio, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(ratio);
        renderArea(m_frame, rect());
    }
    m_frameView = view;
    m_frameValid = true;
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
    // The overlay is drawn on the widget, not into m_frame, so it never gets cached into later
    // pans.
    paintOverlay(painter, view);
}

void DrawingViewCanvas::paintOverlay(QPainter &painter, const QTransform &view) {
    if (m_overlay)
        m_overlay(painter, view);
    // Nothing is drawn until the pointer has moved away from the press point.
    if (!m_choosing || m_chooseFrom == m_chooseTo)
        return;
    // A window dragged leftwards takes what it crosses, drawn dashed as is usual in CAD.
    const bool crossing = m_chooseTo.x() < m_chooseFrom.x();
    // A crossing window is green and dashed, an enclosing one blue and solid, each with a
    // translucent fill of the same hue.
    QPen pen(crossing ? QColor(0, 200, 80) : QColor(0, 150, 255), 1, crossing ? Qt::DashLine : Qt::SolidLine);
    // Cosmetic keeps the outline 1 pixel wide whatever the painter's transform.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(crossing ? QColor(0, 200, 80, 40) : QColor(0, 150, 255, 40));
    painter.drawRect(QRectF(m_chooseFrom, m_chooseTo).normalized());
}

void DrawingViewCanvas::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A fitted view keeps its scale and centre on resize, so more or less of the drawing shows
    // around the same point.
    if (m_fitPending)
        zoomExtents();
}

void DrawingViewCanvas::wheelEvent(QWheelEvent *event) {
    // A standard notch is 120, and each notch multiplies the scale by 1.2. Touchpads may send
    // fractions: a delta of 60 gives 1.2^0.5 ≈ 1.095.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(event->position(), std::pow(wheelFactor, notches));
    event->accept();
}

void DrawingViewCanvas::mousePressEvent(QMouseEvent *event) {
    // The middle button always pans. The left button pans only in pan mode or while Space is held,
    // and otherwise starts a click or window.
    const bool leftPans = event->button() == Qt::LeftButton && (m_panMode || m_spaceHeld);
    if (event->button() == Qt::MiddleButton || leftPans) {
        m_panning = true;
        m_panFrom = event->localPos();
        updateCursor();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_choosing = true;
        m_chooseFrom = m_chooseTo = event->localPos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DrawingViewCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (m_panning) {
        // Only the movement since the last event is applied, then the reference point moves on.
        panBy(event->localPos() - m_panFrom);
        m_panFrom = event->localPos();
    }
    if (m_choosing) {
        m_chooseTo = event->localPos();
        // Only the window overlay changes, so update() repaints without emitting viewChanged and
        // the frame is reused.
        update();
    }
    emit cursorMoved(toWorld(event->localPos()));
}

void DrawingViewCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (m_choosing && event->button() == Qt::LeftButton)
        finishChoosing(event);
    // Panning ends only when neither the left nor the middle button is still down.
    if (m_panning && (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) == 0) {
        m_panning = false;
        updateCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

// A press and release a few pixels apart is a click; farther apart, a window.
void DrawingViewCanvas::cancelChoosing() {
    // Clearing the flag and repainting drops the window with no clicked or windowChosen signal.
    if (!m_choosing)
        return;
    m_choosing = false;
    update();
}

void DrawingViewCanvas::finishChoosing(QMouseEvent *event) {
    m_choosing = false;
    m_chooseTo = event->localPos();
    const QPointF moved = m_chooseTo - m_chooseFrom;
    // Under 4 pixels on both axes is a click: a move of (3, -2) clicks, while (5, 0) chooses a
    // window.
    if (std::abs(moved.x()) < 4 && std::abs(moved.y()) < 4)
        emit clicked(toWorld(m_chooseTo), event->modifiers());
    else
        emit windowChosen(QRectF(toWorld(m_chooseFrom), toWorld(m_chooseTo)).normalized(),
                          m_chooseTo.x() < m_chooseFrom.x(), event->modifiers());
    update();
}

void DrawingViewCanvas::keyPressEvent(QKeyEvent *event) {
    // Auto-repeats are ignored, and Space is consumed rather than passed to QWidget.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceHeld = true;
        updateCursor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawingViewCanvas::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceHeld = false;
        updateCursor();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void DrawingViewCanvas::updateCursor() {
    // While dragging, a closed hand; when a left drag would pan, an open hand; otherwise a cross.
    if (m_panning)
        setCursor(Qt::ClosedHandCursor);
    else if (m_panMode || m_spaceHeld)
        setCursor(Qt::OpenHandCursor);
    else
        setCursor(Qt::CrossCursor);
}

} // namespace cadengine
