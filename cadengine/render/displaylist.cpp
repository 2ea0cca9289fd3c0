/*
 * Flattens one layout of a drawing into flat arrays of primitives for painting. build starts
 * addBlock on the layout's block, which recurses into references through addInsert and dimensions.
 * Each level carries a Context with the accumulated transform and the BYBLOCK colour, width and
 * layer. addEntity resolves the style and dispatches by entity kind to helpers. These push
 * geometry into the shared points, paths, curves, texts or viewports arrays and then call add,
 * which records the primitive and widens the overall bounds. m_drawing is set only while build
 * runs. Limits on work, primitives, depth and array size stop expansion and leave a note.
 */
#include "render/displaylist.h"

#include "document/colorindex.h"
#include "document/drawing.h"
#include "document/tessellator.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cadengine {

namespace {

// One unit is counted by spent for each entity visited in any block.
constexpr qint64 maxWork = 20000000;

QRgb indexColor(int index) {
    // Index 7 maps to the primitive's foreground colour instead of the colour table's entry.
    return index == 7 ? Primitive::foreground : ColorIndex::rgb(index);
}

// Lineweights in hundredths of a millimetre as screen pixels; thin ones stay hairlines.
quint8 pixels(int weight) {
    // Example: 50 is 0.5 mm, and 0.5 * 96 / 25.4 ≈ 1.89 rounds to 2 pixels. 40 gives about 1.51,
    // which also rounds to 2. Any weight from about 305 up is held at 12.
    return weight < 40 ? 0 : quint8(qBound(1, qRound(weight / 100.0 * 96.0 / 25.4), 12));
}

double estimatedWidth(const QString &line) {
    double width = 0;
    for (const QChar c : line)
        width += c.unicode() >= 0x2E80 ? 1.0 : 0.75;
    return width;
}

} // namespace

void DisplayList::build(const Drawing &drawing, int layout) {
    *this = DisplayList();
    if (layout < 0 || layout >= drawing.layouts().size())
        return;
    m_drawing = &drawing;
    addBlock(drawing.layouts()[layout].block, Context());
    // m_drawing is cleared so that no pointer to the drawing outlives this call.
    m_drawing = nullptr;
    m_chain.clear();
}

void DisplayList::note(const QString &text) {
    // Each distinct note is kept once, in order of first occurrence.
    if (!m_notes.contains(text))
        m_notes << text;
}

bool DisplayList::spent() {
    // Once over either limit it stays over, because m_work and m_primitives only grow, so every
    // enclosing addBlock loop stops as well.
    if (++m_work <= maxWork && m_primitives.size() < maxPrimitives)
        return false;
    note(QStringLiteral("the drawing is too large to show completely"));
    return true;
}

void DisplayList::addBlock(int block, const Context &context) {
    if (block < 0 || block >= m_drawing->blocks().size())
        return;
    const Block &content = m_drawing->blocks()[block];
    // m_chain holds the blocks being expanded right now, so finding this block there means a
    // reference cycle, which is cut off at its first repeat.
    if (m_chain.contains(block)) {
        note(QStringLiteral("block %1 contains itself; the inner reference is not drawn").arg(content.name));
        return;
    }
    if (context.depth > maxDepth) {
        note(QStringLiteral("blocks nested deeper than %1 levels are not drawn").arg(maxDepth));
        return;
    }
    // The block is pushed before its entities and popped after them, so the chain mirrors the
    // recursion.
    m_chain << block;
    for (const Entity &entity : content.entities) {
        if (spent())
            break;
        addEntity(entity, context);
    }
    m_chain.removeLast();
}

QRgb DisplayList::layerColor(const Layer &layer) const {
    // Only the colour channels of the true colour are kept; qRgb makes the result opaque.
    return layer.trueColor >= 0 ? qRgb(qRed(layer.trueColor), qGreen(layer.trueColor), qBlue(layer.trueColor))
                                : indexColor(layer.color);
}

// Colour, width and layer of an entity, with BYLAYER and BYBLOCK resolved.
// Inside a block, what lies on layer "0" takes the reference's layer.
Primitive DisplayList::style(const Entity &entity, const Context &context) const {
    Primitive primitive;
    const QVector<Layer> &layers = m_drawing->layers();
    // The layer decides the BYLAYER colour, weight and linetype, so layer 0 is resolved first,
    // letting a block's layer-0 content follow the reference's layer. An out-of-range layer falls
    // back to 0.
    primitive.layer = entity.layer == 0 && context.depth > 0 ? context.byBlockLayer : entity.layer;
    if (primitive.layer < 0 || primitive.layer >= layers.size())
        primitive.layer = 0;
    const Layer &layer = layers[primitive.layer];
    // A true colour takes precedence over the indexed colour and its BYLAYER and BYBLOCK values.
    if (entity.trueColor >= 0)
        primitive.color = qRgb(qRed(entity.trueColor), qGreen(entity.trueColor), qBlue(entity.trueColor));
    else if (entity.color == ColorByLayer)
        primitive.color = layerColor(layer);
    else if (entity.color == ColorByBlock)
        primitive.color = context.byBlockColor;
    else
        primitive.color = indexColor(entity.color);
    // The BYBLOCK weight is already in pixels, taken from the reference's resolved look; the other
    // weights go through pixels.
    if (entity.lineWeight == WeightByBlock)
        primitive.width = quint8(context.byBlockWeight);
    else
        primitive.width = pixels(entity.lineWeight == WeightByLayer ? layer.lineWeight : entity.lineWeight);
    return primitive;
}

void DisplayList::addEntity(const Entity &entity, const Context &context) {
    Primitive look = style(entity, context);
    switch (entity.kind) {
    case EntityKind::Point:
        if (!entity.points.isEmpty()) {
            Primitive dot = look;
            dot.kind = Primitive::Dot;
            // first indexes m_points, where the dot's single transformed position is stored.
            dot.first = m_points.size();
            dot.count = 1;
            m_points << context.transform.map(entity.points.first());
            dot.bounds = QRectF(m_points.last(), QSizeF(0, 0));
            add(dot);
        }
        break;
    case EntityKind::Solid:
        addArea({context.transform.map(Tessellator::outline(entity))}, look);
        break;
    case EntityKind::Hatch: {
        QVector<QPolygonF> loops;
        for (const QPolygonF &loop : entity.loops)
            loops << context.transform.map(loop);
        Primitive area = look;
        area.kind = entity.filled ? Primitive::Fill : Primitive::Pattern;
        addArea(loops, area);
        break;
    }
    case EntityKind::Text:
    case EntityKind::Attribute:
    case EntityKind::MText:
        addText(entity, context, look);
        break;
    case EntityKind::Insert:
        addInsert(entity, context, look);
        break;
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
        look.dash = dashOf(entity, look.layer, context, false);
        addCurve(entity, context, look);
        break;
    case EntityKind::Polyline:
        addPolyline(entity, context, look);
        break;
    case EntityKind::Viewport:
        addViewport(entity, context, look);
        break;
    case EntityKind::Dimension: {
        // The dimension's block is drawn in the enclosing transform, with no insertion transform
        // of its own, one level deeper and with the dimension's look as its BYBLOCK style.
        Context inner{context.transform, look.color, look.width, look.layer, context.depth + 1};
        addBlock(m_drawing->findBlock(entity.name), inner);
        break;
    }
    default:
        look.dash = dashOf(entity, look.layer, context, false);
        // The outline is mapped only when a transform is in effect, so the top level skips the
        // mapping.
        addStroke(context.transform.isIdentity() ? Tessellator::outline(entity)
                                                 : context.transform.map(Tessellator::outline(entity)),
                  look);
        break;
    }
}

void DisplayList::addInsert(const Entity &entity, const Context &context, const Primitive &look) {
    const int block = m_drawing->findBlock(entity.name);
    if (block < 0 || entity.points.isEmpty())
        return;
    const QPointF base = m_drawing->blocks()[block].base;
    // Every copy passes the insert's resolved colour, width and layer down as its BYBLOCK values.
    Context inner{QTransform(), look.color, look.width, look.layer, context.depth + 1};
    const int columns = qBound(1, entity.columns, maxArray);
    int rows = qBound(1, entity.rows, maxArray);
    // Each count is clamped to 1..maxArray, then rows are cut so the total stays within maxArray:
    // 200 columns by 200 rows becomes 200 by 50.
    if (qint64(columns) * rows > maxArray) {
        rows = maxArray / columns;
        note(QStringLiteral("block arrays larger than %1 copies are drawn in part").arg(maxArray));
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // QTransform calls apply to points in reverse order. A block point is moved off the
            // block's base, scaled, offset to its array cell, rotated, and then placed at the
            // insertion point. The array spacing therefore follows the rotation but not the scale.
            QTransform local;
            local.translate(entity.points[0].x(), entity.points[0].y());
            local.rotate(entity.rotation);
            local.translate(column * entity.spacing.x(), row * entity.spacing.y());
            local.scale(entity.scale.x(), entity.scale.y());
            local.translate(-base.x(), -base.y());
            // local * context.transform applies the local placement first and the enclosing
            // references' transforms after it.
            inner.transform = local * context.transform;
            addBlock(block, inner);
        }
    }
}

// Without the continuous-pattern flag each segment starts the pattern anew; an arc segment
// is tessellated, so it goes as a stroke of its own to keep its pattern whole.
void DisplayList::addPolyline(const Entity &entity, const Context &context, Primitive look) {
    const bool curved =
        std::any_of(entity.bulges.cbegin(), entity.bulges.cend(), [](double b) { return b != 0; });
    // A straight polyline restarts at each of its points; a curved one goes segment by segment.
    look.dash = dashOf(entity, look.layer, context, !entity.patternRuns && !curved);
    // One stroke is enough when there is no pattern, or when the pattern runs continuously over
    // the whole polyline. It is also enough when every segment is straight, since the restart flag
    // then restarts the pattern at each vertex.
    if (look.dash == 0 || entity.patternRuns || !curved) {
        addStroke(context.transform.map(Tessellator::outline(entity)), look);
        return;
    }
    const int n = entity.points.size();
    // Segments run from point i to i + 1. A closed polyline with more than two points adds one
    // from the last point back to the first. bulges.value gives 0 for a missing bulge, so that
    // segment stays straight.
    for (int i = 0; i + 1 < n || (entity.closed && i < n && n > 2); ++i) {
        QPolygonF segment;
        segment << entity.points[i];
        Tessellator::appendBulge(segment, entity.points[i], entity.points[(i + 1) % n],
                                 entity.bulges.value(i));
        addStroke(context.transform.map(segment), look);
    }
}

// The entity's linetype with $LTSCALE, its own scale and the block references' scale applied.
// BYLAYER goes by the layer the entity is drawn on: a block's layer-0 content takes the reference's.
quint16 DisplayList::dashOf(const Entity &entity, int layer, const Context &context, bool restart) {
    int index = entity.linetype;
    // BYLAYER uses the layer resolved by style, not the entity's own layer.
    if (index == LinetypeByLayer && layer >= 0 && layer < m_drawing->layers().size())
        index = m_drawing->layers()[layer].linetype;
    if (index < 0 || index >= m_drawing->linetypes().size())
        return 0; // continuous, and BYBLOCK for now
    const Linetype &linetype = m_drawing->linetypes()[index];
    if (linetype.isSolid())
        return 0;
    // The square root of the determinant is the transform's mean linear scale. An insert scaled 2
    // by 2 has determinant 4 and doubles the pattern, and so does one scaled 4 by 1.
    const double scale = m_drawing->header.linetypeScale * entity.linetypeScale *
                         std::sqrt(std::abs(context.transform.determinant()));
    // The negated test also rejects NaN; a zero scale, such as one from a degenerate transform,
    // falls back to solid.
    if (!(scale > 0) || !std::isfinite(scale))
        return 0;
    Dash dash{linetype.pattern, restart};
    for (double &element : dash.pattern)
        element *= scale;
    // Equal scaled patterns with the same restart flag share one entry. Ids are index + 1, so that
    // 0 means solid. Capping the table at 0xfffe entries keeps every id within quint16, and once
    // the table is full new patterns are drawn solid.
    int found = m_dashes.indexOf(dash);
    if (found < 0) {
        if (m_dashes.size() >= 0xfffe)
            return 0;
        found = m_dashes.size();
        m_dashes << dash;
    }
    return quint16(found + 1);
}

void DisplayList::addText(const Entity &entity, const Context &context, Primitive look) {
    TextItem item;
    item.lines =
        entity.kind == EntityKind::MText ? entity.text.split(QLatin1Char('\n')) : QStringList{entity.text};
    if (entity.text.trimmed().isEmpty() || entity.points.isEmpty())
        return;
    // A missing or non-positive height falls back to 2.5 drawing units, and MText ignores the
    // width factor.
    const double height = entity.height > 0 ? entity.height : 2.5;
    double width = entity.kind == EntityKind::MText ? 1.0 : entity.widthFactor;
    QPointF anchor = entity.points[0];
    double rotation = entity.rotation;
    item.halign = entity.halign;
    item.valign = entity.valign;
    item.block = entity.kind == EntityKind::MText;
    if (!item.block && (entity.halign == 3 || entity.halign == 5) && entity.points.size() > 1) {
        // Aligned and fitted text run from the insertion point to the alignment point.
        const QPointF run = entity.points[1] - entity.points[0];
        const double length = std::hypot(run.x(), run.y());
        if (length > 0) {
            rotation = qRadiansToDegrees(std::atan2(run.y(), run.x()));
            // fitLength is the run measured in text units (height times width factor), so the text
            // is stretched to span the two points. The alignment is reset because the run itself
            // places the text. A zero-length run keeps the text's own rotation and is not fitted.
            item.fitLength = length / (height * width);
        }
        item.halign = 0;
        item.valign = 0;
    } else if (!item.block && (entity.halign != 0 || entity.valign != 0) && entity.points.size() > 1) {
        // Other alignments anchor at the second point; halign 4 is drawn as halign 1 with valign
        // 2.
        anchor = entity.points[1];
        if (entity.halign == 4) {
            item.halign = 1;
            item.valign = 2;
        }
    }
    QTransform local;
    local.translate(anchor.x(), anchor.y());
    local.rotate(rotation);
    // The placement maps text units, one text height tall and one width-factored height wide, to
    // world coordinates.
    local.scale(height * width, height);
    item.placement = local * context.transform;

    double longest = 0;
    for (const QString &line : item.lines)
        longest = qMax(longest, estimatedWidth(line));
    if (item.fitLength > 0)
        longest = item.fitLength;
    // The box runs from one unit above the first baseline to 0.3 below the last, across the
    // longest line's estimated width. mapRect then gives the axis-aligned box around the rotated
    // rectangle.
    const double top = item.baseline(0) + 1.0;
    const double bottom = item.baseline(item.lines.size() - 1) - 0.3;
    look.bounds = item.placement.mapRect(QRectF(item.left(longest), bottom, longest, top - bottom));
    look.kind = Primitive::Text;
    look.first = m_texts.size();
    m_texts << item;
    add(look);
}

void DisplayList::addStroke(const QPolygonF &points, Primitive look) {
    if (points.size() < 2)
        return;
    look.kind = Primitive::Stroke;
    // first and count index the shared m_points array.
    look.first = m_points.size();
    look.count = points.size();
    look.bounds = points.boundingRect();
    m_points += points;
    add(look);
}

void DisplayList::addCurve(const Entity &entity, const Context &context, Primitive look) {
    if (entity.points.isEmpty() || (entity.kind == EntityKind::Ellipse && entity.points.size() < 2))
        return;
    Curve curve;
    curve.centre = entity.points[0];
    if (entity.kind == EntityKind::Ellipse) {
        curve.u = entity.points[1];
        // For an ellipse, u is the vector stored in points[1] and v is u turned a quarter turn,
        // times radius. Its start and end are used as they are, while an arc's are converted from
        // degrees.
        curve.v = QPointF(-curve.u.y(), curve.u.x()) * entity.radius;
        curve.start = entity.start;
        curve.sweep = entity.end - entity.start;
    } else {
        curve.u = QPointF(entity.radius, 0);
        curve.v = QPointF(0, entity.radius);
        curve.start = entity.kind == EntityKind::Arc ? qDegreesToRadians(entity.start) : 0.0;
        curve.sweep =
            entity.kind == EntityKind::Arc ? qDegreesToRadians(entity.end - entity.start) : 2 * M_PI;
    }
    // The sweep is folded into one turn. An arc from 350 to 10 degrees has a sweep of -340, which
    // becomes 20. A sweep of zero or of a whole turn becomes a full circle.
    curve.sweep = std::fmod(curve.sweep, 2 * M_PI);
    if (curve.sweep <= 1e-12)
        curve.sweep += 2 * M_PI;
    // The centre is mapped as a point, and u and v as vectors by subtracting the mapped origin, so
    // any affine transform keeps the curve exact.
    if (!context.transform.isIdentity()) {
        const QPointF origin = context.transform.map(QPointF());
        curve.centre = context.transform.map(curve.centre);
        curve.u = context.transform.map(curve.u) - origin;
        curve.v = context.transform.map(curve.v) - origin;
    }
    look.kind = Primitive::Curve;
    look.first = m_curves.size();
    look.bounds = curve.bounds();
    m_curves << curve;
    add(look);
}

// The window's frame, and the window itself for the view to fill with model space.
void DisplayList::addViewport(const Entity &entity, const Context &context, Primitive look) {
    // Only top-level viewports are drawn; one inside a block or dimension is skipped.
    if (entity.points.size() < 2 || entity.height <= 0 || context.depth > 0)
        return;
    // scale holds the window's paper width and height, centred on points[0].
    const QPointF half = entity.scale / 2.0;
    const QRectF paper(entity.points[0] - half, entity.points[0] + half);
    // The frame becomes a stroke primitive of its own, added before the viewport primitive.
    addStroke(QPolygonF(paper), look);
    // This is paper height over the model height shown: 100 paper units showing 1000 of model give
    // 0.1. The model point points[1] lands on the paper centre.
    const double scale = entity.scale.y() / entity.height;
    QTransform modelToPaper;
    modelToPaper.translate(entity.points[0].x(), entity.points[0].y());
    modelToPaper.scale(scale, scale);
    modelToPaper.translate(-entity.points[1].x(), -entity.points[1].y());
    look.kind = Primitive::Viewport;
    look.first = m_viewports.size();
    look.bounds = paper;
    m_viewports << qMakePair(paper, modelToPaper);
    add(look);
}

void DisplayList::addArea(const QVector<QPolygonF> &loops, Primitive look) {
    QPainterPath path;
    // Odd-even filling turns nested loops into holes. Loops under three points are skipped, and an
    // empty path adds nothing.
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &loop : loops) {
        if (loop.size() >= 3) {
            path.addPolygon(loop);
            path.closeSubpath();
        }
    }
    if (path.isEmpty())
        return;
    // Pattern is kept as it is; any other kind, such as a solid's, becomes Fill.
    if (look.kind != Primitive::Pattern)
        look.kind = Primitive::Fill;
    look.first = m_paths.size();
    look.bounds = path.controlPointRect();
    m_paths << path;
    add(look);
}

// Not QRectF::united: that drops rectangles without area, such as a horizontal line's.
void DisplayList::add(Primitive primitive) {
    const QRectF &box = primitive.bounds;
    // The first primitive sets the bounds outright, so the default empty rectangle never takes
    // part in the union.
    if (m_primitives.isEmpty())
        m_bounds = box;
    else
        m_bounds =
            QRectF(QPointF(qMin(m_bounds.left(), box.left()), qMin(m_bounds.top(), box.top())),
                   QPointF(qMax(m_bounds.right(), box.right()), qMax(m_bounds.bottom(), box.bottom())));
    m_primitives << primitive;
}

} // namespace cadengine
