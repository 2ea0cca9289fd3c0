#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace cadengine {

enum class EntityKind : quint8 {
    Line,
    Circle,
    Arc,
    Ellipse,
    Polyline,
    Spline,
    Point,
    Solid,
    Hatch,
    Text,
    MText,
    Attribute,
    Insert,
    Dimension,
    Viewport,
};

// Colour index values with a meaning of their own; 1..255 are colours.
constexpr int ColorByBlock = 0;
constexpr int ColorByLayer = 256;
// Lineweights are hundredths of a millimetre, or one of these.
constexpr int WeightByLayer = -1;
constexpr int WeightByBlock = -2;
constexpr int WeightDefault = -3;
// Linetypes are indexes into Drawing::linetypes(), or one of these.
constexpr int LinetypeByLayer = -1;
constexpr int LinetypeByBlock = -2;
constexpr int LinetypeContinuous = -3;

// One entity of a block or layout, in its owner's coordinates. Which fields
// a kind uses:
//   Line: points = the two ends.
//   Circle, Arc: points = centre; radius; Arc: start, end in degrees (counter-clockwise).
//   Ellipse: points = centre, major axis end relative to the centre; radius = minor/major
//            ratio; start, end = parameters in radians.
//   Polyline: points, one bulge per point, closed.
//   Spline: points = control points (or fit points when knots is empty), knots, weights,
//           degree, closed.
//   Point: points = the point. Solid: points = corners in outline order, filled.
//   Hatch: loops (flattened boundaries), filled (solid fill), name = pattern.
//   Text, Attribute: points = insertion point, alignment point; height, rotation (degrees),
//           widthFactor, halign (0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit),
//           valign (0 baseline, 1 bottom, 2 middle, 3 top), text; Attribute: name = tag.
//   MText: points = insertion point; height, rotation, halign (0..2), valign (1 bottom,
//           2 middle, 3 top), text = plain lines joined by '\n'.
//   Insert: points = insertion point; name = block; scale; rotation; columns, rows, spacing.
//   Dimension: name = the block that draws it.
//   Viewport (paper space): points = centre on paper, the model point shown there;
//           scale = width and height on paper; height = model height shown.
struct Entity {
    EntityKind kind = EntityKind::Line;
    quint8 halign = 0;
    quint8 valign = 0;
    quint8 degree = 3;
    bool closed = false;
    bool filled = false;
    // Polylines: the linetype's pattern runs on across vertices instead of restarting at each.
    bool patternRuns = false;
    int layer = 0;
    int color = ColorByLayer;
    int trueColor = -1; // 0xRRGGBB when set
    int lineWeight = WeightByLayer;
    int linetype = LinetypeByLayer;
    double linetypeScale = 1.0;
    // The record of the drawing's CadDocument this entity was read from; 0 when none.
    quint32 record = 0;
    QPolygonF points;
    QVector<double> bulges;
    QVector<double> knots;
    QVector<double> weights;
    QVector<QPolygonF> loops;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    double height = 0.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    QPointF scale{1.0, 1.0};
    QPointF spacing;
    int columns = 1;
    int rows = 1;
    QString text;
    QString name;
};

} // namespace cadengine
