/*
 * Paints a display list's primitives with QPainter in list order. Polylines, curves and greeked
 * text go into batches keyed by pen, which flush() draws together. Areas, readable text and
 * viewports are painted at once, after flushing what is pending, so stacking order is kept. Shapes
 * smaller than a pixel are gathered by colour and drawn last as points. The last pen set is
 * cached, and viewports recurse into an inner Renderer that draws the model list.
 */
#include "render/renderer.h"

#include "render/dasher.h"
#include "render/displaylist.h"

#include <QFontMetricsF>
#include <QMap>
#include <QPainter>
#include <cmath>

namespace cadengine {

namespace {

// Text is laid out in a font this many pixels high, and the glyph transform in text() scales it
// down to cap-height units. This makes measured widths independent of zoom.
constexpr int fontPixels = 100;
constexpr double smallestText = 3.0;  // pixels of cap height
constexpr double smallestShape = 2.0; // pixels; smaller shapes are drawn as a dot
constexpr double tolerance = 0.3;     // pixels a flattened curve may stray

// Uses closed intervals, so rectangles that only touch count as overlapping. A bounds of zero
// width or height, such as an axis-aligned line, still counts when it lies inside.
bool overlaps(const QRectF &a, const QRectF &b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The colour takes bits 8 to 39 and the width the low byte. Width is a quint8 in Primitive, so it
// fits, and flush() unpacks the key the same way.
quint64 penKey(QRgb color, int width) {
    return (quint64(color) << 8) | quint64(width);
}

} // namespace

// The width cache is cleared because the font is set again here. When the font reports no cap
// height, 0.7 of the pixel size stands in for it.
void Renderer::setList(const DisplayList *list) {
    m_list = list;
    m_widths.clear();
    m_font = QFont(QStringLiteral("Sans Serif"));
    m_font.setPixelSize(fontPixels);
    m_capHeight = QFontMetricsF(m_font).capHeight();
    if (m_capHeight <= 0)
        m_capHeight = fontPixels * 0.7;
}

// Both a transparent colour and monochrome mode give the foreground that paint() chose for the
// background.
QColor Renderer::colorOf(QRgb color) const {
    return color == Primitive::foreground || m_monochrome ? m_foreground : QColor(color);
}

// Skips the call when colour and width match the last pen set. paint() and viewport() set
// m_penWidth to -1 so that the next call always sets the pen. A cosmetic pen keeps its width in
// pixels whatever the painter transform is.
void Renderer::setPen(QPainter &painter, QRgb color, int width) {
    if (color == m_penColor && width == m_penWidth)
        return;
    QPen pen(colorOf(color), width);
    pen.setCosmetic(true);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    m_penColor = color;
    m_penWidth = width;
}

void Renderer::paint(QPainter &painter, const QTransform &view, const QVector<bool> &shownLayers,
                     const QColor &background, const QRectF &target) {
    m_drawn = 0;
    m_penWidth = -1;
    if (!m_list)
        return;
    // Only the scale and shift of view are kept for toPixel(). Strokes and curves are therefore
    // placed without the rotation or shear terms, while areas and text map through the whole view.
    m_sx = view.m11();
    m_sy = view.m22();
    m_dx = view.dx();
    m_dy = view.dy();
    // White is chosen on backgrounds whose lightness is under 128, and black otherwise.
    m_foreground = background.lightness() < 128 ? Qt::white : Qt::black;
    m_target = target.isNull() ? QRectF(painter.viewport()) : target;
    // The target is grown by 4 pixels on each side and mapped back to world coordinates for
    // culling. Lines just outside the edge that still reach into it are therefore kept.
    const QRectF window = view.inverted().mapRect(m_target.adjusted(-4, -4, 4, 4));
    const double scale = std::abs(m_sx);
    painter.setRenderHint(QPainter::Antialiasing);
    // By colour in a fixed order: a hash's order changes from run to run, and so would the output.
    QMap<QRgb, QVector<QPointF>> dots;
    for (const Primitive &primitive : m_list->primitives()) {
        // A layer index past the end of shownLayers counts as shown.
        if (!shownLayers.value(primitive.layer, true) || !overlaps(primitive.bounds, window))
            continue;
        if (primitive.kind == Primitive::Dot) {
            // A point entity: big enough to find.
            painter.fillRect(QRectF(toPixel(primitive.bounds.center()) - QPointF(1, 1), QSizeF(2, 2)),
                             colorOf(primitive.color));
            continue;
        }
        // Text is never turned into a dot, because greeked() handles small text. Example: at 2
        // pixels per unit, bounds of 0.8 × 0.5 become 1.6 × 1.0 pixels. Both are under 2, so the
        // primitive becomes one point of its colour.
        if (primitive.kind != Primitive::Text && primitive.bounds.width() * scale < smallestShape &&
            primitive.bounds.height() * scale < smallestShape) {
            dots[primitive.color] << toPixel(primitive.bounds.center());
            continue;
        }
        ++m_drawn;
        if (primitive.kind == Primitive::Stroke) {
            stroke(primitive);
        } else if (primitive.kind == Primitive::Curve) {
            curve(primitive);
        } else if (primitive.kind == Primitive::Text && greeked(primitive, view)) {
            continue;
        } else {
            // Batched lines started earlier must reach the painter first, or they would end up on
            // top of this area, text or viewport.
            flush(painter); // what came before stays below
            if (primitive.kind == Primitive::Text)
                text(painter, primitive, view);
            else if (primitive.kind == Primitive::Viewport)
                viewport(painter, primitive, view, shownLayers, background);
            else
                area(painter, primitive, view);
        }
    }
    flush(painter);
    // Points are drawn after everything else, with a width-0 pen, in ascending colour order.
    for (auto it = dots.cbegin(); it != dots.cend(); ++it) {
        setPen(painter, it.key(), 0);
        painter.drawPoints(it.value().constData(), it.value().size());
    }
}

// The key is added to m_pending whenever its batch has no polyline counted yet. flush() empties
// the counts, so a batch used again after a flush is queued again.
Renderer::Batch &Renderer::batch(const Primitive &primitive) {
    const quint64 key = penKey(primitive.color, primitive.width);
    Batch &batch = m_batches[key];
    if (batch.counts.isEmpty())
        m_pending << key;
    return batch;
}

void Renderer::flush(QPainter &painter) {
    // Each count takes that many points in turn from the batch's points, so points and counts must
    // have been appended together.
    for (const quint64 key : qAsConst(m_pending)) {
        Batch &batch = m_batches[key];
        setPen(painter, QRgb(key >> 8), int(key & 0xff));
        const QPointF *points = batch.points.constData();
        for (const int count : qAsConst(batch.counts)) {
            painter.drawPolyline(points, count);
            points += count;
        }
        // The batches stay in m_batches, emptied for reuse.
        batch.points.resize(0);
        batch.counts.resize(0);
    }
    m_pending.resize(0);
}

// Points that land on the pixel of the point before are left out.
void Renderer::stroke(const Primitive &primitive) {
    // A dashed line is built in the scratch m_line and handed to addLine(). A solid line is
    // appended straight to the batch, with its count taken as the number of points added.
    // points[0] is read unconditionally, so count must be at least 1.
    const bool dashed = primitive.dash > 0;
    Batch &lines = batch(primitive);
    QVector<QPointF> &out = dashed ? m_line : lines.points;
    if (dashed)
        m_line.resize(0);
    const QPointF *points = m_list->points().constData() + primitive.first;
    const int before = out.size();
    QPointF last = toPixel(points[0]);
    out << last;
    for (int i = 1; i < primitive.count; ++i) {
        const QPointF next = toPixel(points[i]);
        // A point is kept when it moves at least half a pixel in x or y from the last kept point.
        // The final point is always kept, so the line ends where it should. Example: of pixels
        // (10, 10), (10.2, 10.1) and (10.7, 10), the second is dropped and the third kept.
        if (std::abs(next.x() - last.x()) >= 0.5 || std::abs(next.y() - last.y()) >= 0.5 ||
            i + 1 == primitive.count) {
            out << next;
            last = next;
        }
    }
    if (dashed)
        addLine(primitive, m_line.constData(), m_line.size());
    else
        lines.counts << out.size() - before;
}

// Dashes are laid in pixels from the pattern in world units, so they grow with the zoom;
// where they would be too many to tell apart, the line is drawn solid.
void Renderer::addLine(const Primitive &primitive, const QPointF *points, int count, double phase) {
    Batch &lines = batch(primitive);
    // dash is 1-based into dashes(). A dash index past the end draws the line solid.
    if (primitive.dash > 0 && primitive.dash <= m_list->dashes().size()) {
        const DisplayList::Dash &style = m_list->dashes()[primitive.dash - 1];
        const double scale = std::abs(m_sx);
        // The pattern is scaled from world units to pixels. Example: {5, 2} at 3 pixels per unit
        // becomes {15, 6}.
        QVector<double> pattern = style.pattern;
        for (double &element : pattern)
            element *= scale;
        Dasher dasher(pattern, m_target.adjusted(-2, -2, 2, 2));
        // The line falls back to solid when the dasher, given the target grown by 2 pixels,
        // reports the line not visible or estimates more than Dasher::maxDashes.
        if (dasher.isVisible() && dasher.estimate(points, count, style.restart) <= Dasher::maxDashes) {
            dasher.dash(points, count, style.restart, phase * scale, lines.points, lines.counts);
            return;
        }
    }
    for (int i = 0; i < count; ++i)
        lines.points << points[i];
    lines.counts << count;
}

// As many segments as keep the curve within the tolerance of the true one.
// Zoomed far in, only the stretch near the window is drawn, so the segments
// stay short enough to lie on the curve.
void Renderer::curve(const Primitive &primitive) {
    // A curve point is centre + u·cos t + v·sin t, for t from start over sweep. Scaling u and v by
    // m_sx and m_sy puts the axes in pixels.
    const Curve &curve = m_list->curves()[primitive.first];
    const QPointF centre = toPixel(curve.centre);
    const QPointF u(curve.u.x() * m_sx, curve.u.y() * m_sy);
    const QPointF v(curve.v.x() * m_sx, curve.v.y() * m_sy);
    const double major = qMax(std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y()));
    const double minor = qMin(std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y()));
    const double window = std::hypot(m_target.width(), m_target.height());
    // Example: for a 1000 × 750 target the diagonal is 1250 pixels. A minor axis of 6000 pixels
    // exceeds 5000, so only the stretch near the window is drawn.
    if (minor > 4 * window) {
        // The parameter of the curve point nearest the window's centre, and a margin around it.
        const QPointF to = m_target.center() - centre;
        // This solves to = a·u + b·v by Cramer's rule, so atan2(b, a) is the parameter in the
        // direction of the window centre. It is taken relative to start and wrapped into [0, 2π).
        // The margin is in radians: with a minor axis of 6000 and a diagonal of 1250 it is about
        // 0.42.
        const double determinant = u.x() * v.y() - u.y() * v.x();
        const double a = (to.x() * v.y() - to.y() * v.x()) / determinant;
        const double b = (u.x() * to.y() - u.y() * to.x()) / determinant;
        const double margin = 2 * window / minor;
        const double nearest =
            std::fmod(std::fmod(std::atan2(b, a) - curve.start, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
        // Three copies, a turn apart, catch a stretch that wraps past the start or end. Each copy
        // is clipped to [0, sweep] and skipped when nothing is left.
        for (const double middle : {nearest - 2 * M_PI, nearest, nearest + 2 * M_PI}) {
            const double from = qMax(0.0, middle - margin), to = qMin(curve.sweep, middle + margin);
            if (from < to)
                arc(primitive, centre, u, v, curve.start + from, to - from, major);
        }
        return;
    }
    arc(primitive, centre, u, v, curve.start, curve.sweep, major);
}

void Renderer::arc(const Primitive &primitive, QPointF centre, QPointF u, QPointF v, double start,
                   double sweep, double radius) {
    // A chord over angle step strays from a circle of that radius by at most tolerance. Example:
    // at radius 100 pixels the step is 2·acos(0.997) ≈ 0.155 rad, so a full turn needs 41
    // segments. Segments are clamped to 4 through 1024, and radii within the tolerance use quarter
    // turns.
    const double step = radius > tolerance ? 2 * std::acos(1 - tolerance / radius) : M_PI / 2;
    const int segments = qBound(4, int(std::ceil(sweep / step)), 1024);
    // Each step rotates (cos t, sin t) by the fixed angle instead of calling cos and sin per
    // point. segments + 1 points include both ends.
    const double c = std::cos(sweep / segments), s = std::sin(sweep / segments);
    double cosT = std::cos(start), sinT = std::sin(start);
    const bool dashed = primitive.dash > 0;
    QVector<QPointF> &out = dashed ? m_line : batch(primitive).points;
    if (dashed)
        m_line.resize(0);
    for (int i = 0; i <= segments; ++i) {
        out << centre + u * cosT + v * sinT;
        const double next = cosT * c - sinT * s;
        sinT = sinT * c + cosT * s;
        cosT = next;
    }
    if (dashed)
        addLine(primitive, m_line.constData(), m_line.size(), worldLength(primitive, start));
    else
        batch(primitive).counts << segments + 1;
}

// The world length of a curve from its start to parameter t, where a stretch of it begins.
double Renderer::worldLength(const Primitive &primitive, double t) const {
    // Midpoint rule over 256 steps of the speed |v·cos t − u·sin t|. The sign of the sweep is
    // dropped, and t at the start gives 0.
    const Curve &curve = m_list->curves()[primitive.first];
    const double sweep = t - curve.start;
    if (std::abs(sweep) < 1e-12)
        return 0;
    constexpr int steps = 256;
    double length = 0;
    for (int i = 0; i < steps; ++i) {
        const double at = curve.start + sweep * (i + 0.5) / steps;
        const QPointF tangent = curve.v * std::cos(at) - curve.u * std::sin(at);
        length += std::hypot(tangent.x(), tangent.y());
    }
    return std::abs(length * sweep / steps);
}

void Renderer::area(QPainter &painter, const Primitive &primitive, const QTransform &view) {
    // Areas map through the full view. A Fill is painted solid. A Pattern gets a diagonal hatch in
    // its colour and then its outline with the primitive's pen.
    const QPainterPath path = view.map(m_list->paths()[primitive.first]);
    const QColor color = colorOf(primitive.color);
    if (primitive.kind == Primitive::Fill) {
        painter.fillPath(path, color);
        return;
    }
    // Pattern hatches: the boundary with a light diagonal shading.
    painter.fillPath(path, QBrush(color, Qt::BDiagPattern));
    setPen(painter, primitive.color, primitive.width);
    painter.drawPath(path);
}

void Renderer::viewport(QPainter &painter, const Primitive &primitive, const QTransform &view,
                        const QVector<bool> &shownLayers, const QColor &background) {
    // A viewport pairs a rectangle in this list's space with a transform from model space into it.
    // window.second * view then maps model coordinates straight to pixels. Nothing is drawn
    // without a model, or when the viewport misses the target.
    const QPair<QRectF, QTransform> &window = m_list->viewports()[primitive.first];
    const QRectF pixels = view.mapRect(window.first) & m_target;
    if (!m_model || pixels.isEmpty())
        return;
    // The inner renderer is made once and kept. setList() runs only when the model changes, so its
    // width cache survives between frames.
    if (!m_inner)
        m_inner = std::make_unique<Renderer>();
    m_inner->setMonochrome(m_monochrome);
    if (m_inner->m_list != m_model)
        m_inner->setList(m_model);
    painter.save();
    painter.setClipRect(pixels, Qt::IntersectClip);
    m_inner->paint(painter, window.second * view, shownLayers, background, pixels);
    painter.restore();
    // The inner renderer set pens of its own, so the cached pen is forced to be set again.
    m_penWidth = -1;
}

double Renderer::lineWidth(const QString &line) {
    auto found = m_widths.constFind(line);
    if (found != m_widths.constEnd())
        return found.value();
    // Widths are in cap heights of the fixed font, cached per string for as long as the list stays
    // the same.
    const double width = QFontMetricsF(m_font).horizontalAdvance(line) / m_capHeight;
    m_widths.insert(line, width);
    return width;
}

// Text too small to read: a line about where each of its lines runs.
bool Renderer::greeked(const Primitive &primitive, const QTransform &view) {
    // One text unit is a cap height, so the length of the mapped y axis is the cap height in
    // pixels. Example: a cap height of 0.5 world units at 4 pixels per unit is 2 pixels, under 3,
    // so the text is greeked.
    const TextItem &item = m_list->texts()[primitive.first];
    const QTransform toView = item.placement * view;
    if (std::hypot(toView.m21(), toView.m22()) >= smallestText)
        return false;
    Batch &lines = batch(primitive);
    for (int i = 0; i < item.lines.size(); ++i) {
        // The width is fitLength when set, otherwise 0.7 cap heights per character, so "ABCD"
        // gives 2.8. The line runs half a cap height above the baseline.
        const double width = item.fitLength > 0 ? item.fitLength : 0.7 * item.lines[i].size();
        const double x = item.left(width), y = item.baseline(i) + 0.5;
        lines.points << toView.map(QPointF(x, y)) << toView.map(QPointF(x + width, y));
        lines.counts << 2;
    }
    return true;
}

void Renderer::text(QPainter &painter, const Primitive &primitive, const QTransform &view) {
    const TextItem &item = m_list->texts()[primitive.first];
    const QTransform toView = item.placement * view;
    setPen(painter, primitive.color, 0);
    for (int i = 0; i < item.lines.size(); ++i) {
        const QString &line = item.lines[i];
        // Lines of only whitespace draw nothing and are skipped.
        if (line.trimmed().isEmpty())
            continue;
        const double width = lineWidth(line);
        // Example: a fitLength of 10 with a measured width of 8 stretches the glyphs by 1.25.
        const double stretch = item.fitLength > 0 && width > 0 ? item.fitLength / width : 1.0;
        const double x = item.left(width * stretch);
        const double y = item.baseline(i);
        // This scales font pixels to cap heights, stretches x and flips y, since font y runs down
        // and text y up. It then shifts to the line's start before mapping to the view.
        const QTransform glyphs = QTransform(stretch / m_capHeight, 0, 0, -1.0 / m_capHeight, x, y) * toView;
        painter.save();
        painter.setTransform(glyphs, true);
        painter.setFont(m_font);
        painter.drawText(QPointF(0, 0), line);
        painter.restore();
    }
}

} // namespace cadengine
