/*
 * Builds a picking shape for every entity of one block and answers point and window queries
 * against them. build runs lazily on the first query after setBlock changes the block or
 * invalidate is called: simple curves are tessellated directly, anything else is rendered alone
 * into a DisplayList whose primitives become lines and areas. index then spreads the shapes over a
 * 256 by 256 grid on the block's extent, keeping shapes that span too many cells in one list
 * checked on every query. pick, inside and crossing narrow the shapes through candidates, then
 * test them exactly.
 */
#include "edit/entitypicker.h"

#include "document/drawing.h"
#include "document/tessellator.h"
#include "render/displaylist.h"

#include <QLineF>
#include <cmath>

namespace cadengine {

namespace {

constexpr int gridSide = 256;
// A shape covering more than this many cells goes to m_large instead of being copied into each
// cell.
constexpr int largeCells = 64;

QPolygonF box(const QRectF &rect) {
    return QPolygonF(rect) << rect.topLeft();
}

double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // Projects p onto ab and clamps t to the segment; a zero-length segment gives the distance to
    // a. E.g. p (1,1), a (0,0), b (2,0): t = 0.5, nearest (1,0), distance 1.
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

bool segmentCrosses(QPointF a, QPointF b, const QRectF &r) {
    // A segment with an end inside counts; one with both ends outside must cross one of the four
    // edges.
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF segment(a, b);
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        if (segment.intersects(QLineF(corners[i], corners[(i + 1) % 4]), nullptr) ==
            QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

// Also true for the zero-height box of a horizontal line, which QRectF::intersects is not.
bool overlaps(const QRectF &a, const QRectF &b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QRectF boundsOf(const QVector<QPolygonF> &polygons) {
    QRectF bounds;
    for (const QPolygonF &polygon : polygons) {
        const QRectF r = polygon.boundingRect();
        bounds = bounds.isNull() ? r : bounds.united(r);
    }
    return bounds;
}

} // namespace

void EntityPicker::setBlock(const Drawing &drawing, int block) {
    if (m_drawing != &drawing || m_block != block)
        m_built = false;
    m_drawing = &drawing;
    m_block = block;
}

const EntityPicker::Shape &EntityPicker::shape(int entity) {
    build();
    // Out-of-range indices get an empty shape with null bounds, so callers need no check.
    static const Shape none;
    return entity >= 0 && entity < m_shapes.size() ? m_shapes[entity] : none;
}

void EntityPicker::build() {
    if (m_built)
        return;
    // Marked built before the checks, so an invalid block gives an empty picker without retrying
    // on every query.
    m_built = true;
    m_shapes.clear();
    if (!m_drawing || m_block < 0 || m_block >= m_drawing->blocks().size())
        return;
    const int count = m_drawing->blocks()[m_block].entities.size();
    // One copy of the drawing whose block holds a single entity at a time; blocks stay shared.
    Drawing alone = *m_drawing;
    // The display list is built for layout 0, so the copy's only layout must show m_block.
    alone.setLayouts({Layout{QStringLiteral("Pick"), m_block, 0}});
    m_shapes.reserve(count);
    for (int i = 0; i < count; ++i)
        m_shapes << shapeOf(i, alone);
    index();
}

EntityPicker::Shape EntityPicker::shapeOf(int entity, Drawing &alone) {
    const Entity &e = m_drawing->blocks()[m_block].entities[entity];
    Shape shape;
    switch (e.kind) {
    case EntityKind::Point:
        if (!e.points.isEmpty())
            shape.lines << (QPolygonF() << e.points.first());
        break;
    case EntityKind::Solid:
        shape.areas << Tessellator::outline(e);
        break;
    case EntityKind::Line:
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
    case EntityKind::Polyline:
    case EntityKind::Spline:
        shape.lines << Tessellator::outline(e);
        break;
    default:
        return listedShape(entity, alone);
    }
    shape.bounds = boundsOf(shape.lines + shape.areas);
    return shape;
}

// Texts, hatches, block references and the like are shaped by the display list they make on their own.
EntityPicker::Shape EntityPicker::listedShape(int entity, Drawing &alone) {
    alone.block(m_block).entities = {m_drawing->blocks()[m_block].entities[entity]};
    DisplayList list;
    list.build(alone, 0);
    Shape shape;
    for (const Primitive &primitive : list.primitives()) {
        switch (primitive.kind) {
        case Primitive::Stroke:
            shape.lines << QPolygonF(list.points().mid(primitive.first, primitive.count));
            break;
        case Primitive::Curve: {
            const Curve &curve = list.curves()[primitive.first];
            QPolygonF points;
            // Each curve is sampled at 33 points, 32 equal steps from its start through its sweep.
            for (int i = 0; i <= 32; ++i)
                points << curve.at(curve.start + curve.sweep * i / 32);
            shape.lines << points;
            break;
        }
        case Primitive::Fill:
        case Primitive::Pattern:
            for (const QPolygonF &polygon : list.paths()[primitive.first].toSubpathPolygons())
                shape.areas << polygon;
            break;
        default:
            // Other primitives are picked anywhere inside their bounding rectangle.
            shape.areas << box(primitive.bounds);
            break;
        }
    }
    // An entity that draws nothing gets null bounds and no lines or areas, so index skips it.
    shape.bounds = list.primitives().isEmpty() ? QRectF() : list.bounds();
    return shape;
}

void EntityPicker::index() {
    m_extent = QRectF();
    for (const Shape &shape : qAsConst(m_shapes)) {
        // Shapes with bounds or at least one line make up the extent; entities that draw nothing
        // are left out.
        if (!shape.bounds.isNull() || !shape.lines.isEmpty())
            m_extent = m_extent.isNull() ? shape.bounds : m_extent.united(shape.bounds);
    }
    m_columns = m_rows = gridSide;
    m_cells = QVector<QVector<int>>(m_columns * m_rows);
    m_large.clear();
    // The floor keeps cell sizes positive when the extent has no width or height, e.g. when every
    // entity lies on one vertical line.
    const double cellWidth = qMax(m_extent.width() / m_columns, 1e-9);
    const double cellHeight = qMax(m_extent.height() / m_rows, 1e-9);
    for (int i = 0; i < m_shapes.size(); ++i) {
        const QRectF &b = m_shapes[i].bounds;
        if (m_shapes[i].lines.isEmpty() && m_shapes[i].areas.isEmpty())
            continue;
        // Cells come from the offset over the cell size, clamped to the grid: with an extent 512
        // wide starting at 0, a cell is 2 wide and a left edge at 10 falls in column 5.
        const int x0 = qBound(0, int((b.left() - m_extent.left()) / cellWidth), m_columns - 1);
        const int x1 = qBound(0, int((b.right() - m_extent.left()) / cellWidth), m_columns - 1);
        const int y0 = qBound(0, int((b.top() - m_extent.top()) / cellHeight), m_rows - 1);
        const int y1 = qBound(0, int((b.bottom() - m_extent.top()) / cellHeight), m_rows - 1);
        // E.g. bounds over 9 columns and 8 rows touch 72 cells, more than 64, so the entity goes
        // to m_large.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > largeCells) {
            m_large << i;
            continue;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                m_cells[y * m_columns + x] << i;
        }
    }
}

QVector<int> EntityPicker::candidates(const QRectF &area) const {
    QVector<int> found = m_large;
    // Large shapes are always candidates; when the area misses the extent, no cell can add
    // anything.
    if (m_cells.isEmpty() || !overlaps(area, m_extent))
        return found;
    const double cellWidth = qMax(m_extent.width() / m_columns, 1e-9);
    const double cellHeight = qMax(m_extent.height() / m_rows, 1e-9);
    const int x0 = qBound(0, int((area.left() - m_extent.left()) / cellWidth), m_columns - 1);
    const int x1 = qBound(0, int((area.right() - m_extent.left()) / cellWidth), m_columns - 1);
    const int y0 = qBound(0, int((area.top() - m_extent.top()) / cellHeight), m_rows - 1);
    const int y1 = qBound(0, int((area.bottom() - m_extent.top()) / cellHeight), m_rows - 1);
    // An entity listed in several covered cells, or already in m_large, is added once.
    QVector<bool> seen(m_shapes.size(), false);
    for (const int i : found)
        seen[i] = true;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (const int i : m_cells[y * m_columns + x]) {
                if (!seen[i]) {
                    seen[i] = true;
                    found << i;
                }
            }
        }
    }
    return found;
}

double EntityPicker::distance(const Shape &shape, QPointF point) {
    double best = HUGE_VAL;
    for (const QPolygonF &area : shape.areas) {
        // A point inside a filled area is at distance 0, whatever its edges.
        if (area.containsPoint(point, Qt::OddEvenFill))
            return 0;
        for (int i = 0; i + 1 < area.size(); ++i)
            best = qMin(best, segmentDistance(point, area[i], area[i + 1]));
    }
    for (const QPolygonF &line : shape.lines) {
        if (line.size() == 1)
            best = qMin(best, segmentDistance(point, line[0], line[0]));
        for (int i = 0; i + 1 < line.size(); ++i)
            best = qMin(best, segmentDistance(point, line[i], line[i + 1]));
    }
    return best;
}

int EntityPicker::pick(QPointF point, double tolerance) {
    build();
    const QRectF around(point.x() - tolerance, point.y() - tolerance, 2 * tolerance, 2 * tolerance);
    int nearest = -1;
    // Starting at tolerance rejects anything farther; -1 comes back when nothing is that close.
    double best = tolerance;
    for (const int i : candidates(around)) {
        // The inflated bounds test skips the exact distance for shapes that cannot be within
        // tolerance.
        if (!m_shapes[i].bounds.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point))
            continue;
        const double d = distance(m_shapes[i], point);
        // The later of two equally near entities is drawn on top, so it is the one meant.
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

QVector<int> EntityPicker::inside(const QRectF &window) {
    build();
    QVector<int> found;
    for (const int i : candidates(window)) {
        const Shape &s = m_shapes[i];
        if (window.contains(s.bounds.topLeft()) && window.contains(s.bounds.bottomRight()))
            found << i;
    }
    // candidates lists large shapes first and then in cell order, so the result is sorted into
    // ascending indices.
    std::sort(found.begin(), found.end());
    return found;
}

bool EntityPicker::touches(const Shape &shape, const QRectF &window) {
    for (const QPolygonF &area : shape.areas) {
        // A window wholly inside a filled area crosses none of its edges, so the window's centre
        // is tested against each area first.
        if (area.containsPoint(window.center(), Qt::OddEvenFill))
            return true;
    }
    for (const QVector<QPolygonF> *group : {&shape.lines, &shape.areas}) {
        for (const QPolygonF &line : *group) {
            if (line.size() == 1 && window.contains(line[0]))
                return true;
            for (int i = 0; i + 1 < line.size(); ++i) {
                if (segmentCrosses(line[i], line[i + 1], window))
                    return true;
            }
        }
    }
    return false;
}

QVector<int> EntityPicker::crossing(const QRectF &window) {
    build();
    QVector<int> found;
    for (const int i : candidates(window)) {
        // The cheap bounds overlap comes first; touches then checks the real segments.
        if (overlaps(m_shapes[i].bounds, window)) {
            if (touches(m_shapes[i], window))
                found << i;
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace cadengine
