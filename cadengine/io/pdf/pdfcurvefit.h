#pragma once

#include "document/entity.h"

#include <QPainterPath>
#include <QVector>

namespace cadengine {

// Turns the subpaths of an outline into entities: a straight segment into a
// line, cubic curves that follow a circle into arcs and circles (PDF writers
// draw a circle as four of them), runs of those into polylines with bulges,
// and the other curves into splines. Only the geometry is set.
class PdfCurveFit {
public:
    // tolerance: how far a curve may stray from the circle or line it is taken for,
    // in the outline's units; large circles get a little more, in proportion.
    static QVector<Entity> entities(const QPainterPath &outline, double tolerance);

private:
    struct Segment {
        enum Kind { Straight, Round, Free } kind = Straight;
        QPointF from, c1, c2, to; // c1, c2: a free curve's control points
        QPointF centre;           // a round one's circle
        double radius = 0;
        double sweep = 0; // radians, positive counter-clockwise
    };

    static QVector<Segment> segments(const QPainterPath &outline, int &element, double tolerance);
    static Segment fit(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance);
    static bool fitsCircle(Segment &segment, double tolerance);
    static QVector<Segment> joined(const QVector<Segment> &segments, double tolerance);
    static void add(QVector<Entity> &out, const QVector<Segment> &subpath, double tolerance);
    static Entity straightAndRound(const QVector<Segment> &run, bool closed);
    static Entity free(const QVector<Segment> &run);
};

} // namespace cadengine
