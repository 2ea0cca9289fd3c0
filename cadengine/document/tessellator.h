#pragma once

#include "document/entity.h"

#include <QPolygonF>

namespace cadengine {

// Flattens curves into polylines fine enough to look smooth on screen:
// a full circle gets 64 segments, shorter arcs proportionally fewer.
class Tessellator {
public:
    // Counter-clockwise from start to end, angles in degrees.
    static QPolygonF arc(QPointF centre, double radius, double startDegrees, double endDegrees);
    static QPolygonF circle(QPointF centre, double radius);
    // Parameters in radians; the minor axis is ratio times the major one.
    static QPolygonF ellipse(QPointF centre, QPointF majorAxis, double ratio, double startParameter,
                             double endParameter);
    // Bulge = tan(included angle / 4), positive counter-clockwise.
    static void appendBulge(QPolygonF &out, QPointF from, QPointF to, double bulge);
    static QPolygonF polyline(const QPolygonF &points, const QVector<double> &bulges, bool closed);
    static QPolygonF spline(const QPolygonF &controls, const QVector<double> &knots,
                            const QVector<double> &weights, int degree, bool closed);
    // The outline of a line, curve, polyline, spline or solid in its owner's coordinates.
    static QPolygonF outline(const Entity &entity);

private:
    static QPolygonF throughPoints(const QPolygonF &fit, bool closed);
    static QPointF deBoor(const QPolygonF &controls, const QVector<double> &knots,
                          const QVector<double> &weights, int degree, double t);
};

} // namespace cadengine
