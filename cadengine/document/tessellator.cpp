/*
 * Turns entity geometry into point lists for drawing, with outline choosing the routine by kind.
 * Arcs, circles and polyline bulges step by a fixed rotation in appendCircular, and ellipses
 * evaluate each parameter. Splines with knots are sampled evenly across the knot domain by de
 * Boor's algorithm, and fit-point splines follow a Catmull-Rom curve.
 */
#include "document/tessellator.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cadengine {

namespace {

constexpr double fullTurn = 2.0 * M_PI;
constexpr int segmentsPerTurn = 64;

int segments(double sweep) {
    // The count scales with the sweep, from 2 up to 64: a 90° arc gets 16 segments, a full turn
    // 64.
    return qBound(2, int(std::ceil(std::abs(sweep) / fullTurn * segmentsPerTurn)), segmentsPerTurn);
}

// Points on a circle, stepped by a rotation instead of a sine per point.
void appendCircular(QPolygonF &out, QPointF centre, double radius, double start, double sweep, int steps) {
    // Each step rotates the previous offset by a fixed angle. The steps+1 points run from start to
    // start+sweep, and the last one carries the rounding built up along the way.
    const double step = sweep / steps;
    const double c = std::cos(step);
    const double s = std::sin(step);
    double x = radius * std::cos(start);
    double y = radius * std::sin(start);
    for (int i = 0; i <= steps; ++i) {
        out << centre + QPointF(x, y);
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    }
}

bool validKnots(const QVector<double> &knots, int controls, int degree) {
    // Accepts only controls+degree+1 non-decreasing knots (the negated test also rejects NaN) with
    // a non-empty domain from knots[degree] to knots[controls].
    if (knots.size() != controls + degree + 1)
        return false;
    for (int i = 1; i < knots.size(); ++i) {
        if (!(knots[i] >= knots[i - 1]))
            return false;
    }
    return knots[degree] < knots[controls];
}

QVector<double> clampedKnots(int controls, int degree) {
    QVector<double> knots;
    // Clamped uniform knots from 0 to controls-degree: 5 controls of degree 3 give
    // 0,0,0,0,1,2,2,2,2.
    for (int i = 0; i < controls + degree + 1; ++i)
        knots << qBound(0, i - degree, controls - degree);
    return knots;
}

} // namespace

QPolygonF Tessellator::arc(QPointF centre, double radius, double startDegrees, double endDegrees) {
    // fmod keeps the sign, so a zero or negative remainder gets a full turn added. Start 350 and
    // end 10 give -340, then 20; equal angles give a full circle.
    double sweep = std::fmod(endDegrees - startDegrees, 360.0);
    if (sweep <= 1e-9)
        sweep += 360.0;
    const double sweepRadians = qDegreesToRadians(sweep);
    QPolygonF points;
    appendCircular(points, centre, radius, qDegreesToRadians(startDegrees), sweepRadians,
                   segments(sweepRadians));
    return points;
}

QPolygonF Tessellator::circle(QPointF centre, double radius) {
    QPolygonF points;
    appendCircular(points, centre, radius, 0.0, fullTurn, segmentsPerTurn);
    // Closes the ring exactly, since the rotated last point can miss the first by rounding.
    points.last() = points.first();
    return points;
}

QPolygonF Tessellator::ellipse(QPointF centre, QPointF majorAxis, double ratio, double startParameter,
                               double endParameter) {
    double sweep = std::fmod(endParameter - startParameter, fullTurn);
    if (sweep <= 1e-9)
        sweep += fullTurn;
    // The major axis turned 90° counter-clockwise and scaled by the ratio.
    const QPointF minorAxis(-majorAxis.y() * ratio, majorAxis.x() * ratio);
    const int steps = segments(sweep);
    QPolygonF points;
    for (int i = 0; i <= steps; ++i) {
        const double t = startParameter + sweep * i / steps;
        points << centre + majorAxis * std::cos(t) + minorAxis * std::sin(t);
    }
    return points;
}

void Tessellator::appendBulge(QPolygonF &out, QPointF from, QPointF to, double bulge) {
    const QPointF chord = to - from;
    if (std::abs(bulge) < 1e-9 || (chord.x() == 0.0 && chord.y() == 0.0)) {
        out << to;
        return;
    }
    // The bulge is the tangent of a quarter of the sweep. The centre sits off the chord's
    // midpoint, along its left normal, by this factor times the chord. Bulge 1 gives factor 0 and
    // a sweep of π, a half circle; negative bulges sweep clockwise.
    const double sagitta = (1.0 - bulge * bulge) / (4.0 * bulge);
    const QPointF centre = (from + to) / 2.0 + sagitta * QPointF(-chord.y(), chord.x());
    const QPointF radial = from - centre;
    const double sweep = 4.0 * std::atan(bulge);
    QPolygonF arcPoints;
    appendCircular(arcPoints, centre, std::hypot(radial.x(), radial.y()), std::atan2(radial.y(), radial.x()),
                   sweep, segments(sweep));
    // The end is pinned to the exact vertex, and the first arc point is dropped because from is
    // already in out.
    arcPoints.last() = to;
    out << arcPoints.mid(1);
}

QPolygonF Tessellator::polyline(const QPolygonF &points, const QVector<double> &bulges, bool closed) {
    if (points.isEmpty())
        return points;
    QPolygonF out;
    out.reserve(points.size() + 1);
    out << points.first();
    const int count = points.size();
    // A closed polyline adds a segment from the last vertex back to the first; a missing bulge
    // reads as 0, a straight segment.
    for (int i = 0; i + 1 < count + (closed ? 1 : 0); ++i)
        appendBulge(out, points[i], points[(i + 1) % count], bulges.value(i));
    return out;
}

QPolygonF Tessellator::spline(const QPolygonF &controls, const QVector<double> &knots,
                              const QVector<double> &weights, int degree, bool closed) {
    const int count = controls.size();
    // Fewer than three points come back as given; with no knots, the points are fit points that
    // the curve passes through.
    if (knots.isEmpty() || count < 3)
        return count < 3 ? controls : throughPoints(controls, closed);
    degree = qBound(1, degree, count - 1);
    const QVector<double> usable = validKnots(knots, count, degree) ? knots : clampedKnots(count, degree);
    const double first = usable[degree];
    const double last = usable[count];
    // Eight samples per control point, kept within 16 to 1024.
    const int samples = qBound(16, count * 8, 1024);
    QPolygonF out;
    out.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i)
        out << deBoor(controls, usable, weights, degree, first + (last - first) * i / samples);
    return out;
}

QPointF Tessellator::deBoor(const QPolygonF &controls, const QVector<double> &knots,
                            const QVector<double> &weights, int degree, double t) {
    const int count = controls.size();
    int span = degree;
    // Finds the span whose knot interval holds t; the cap at count-1 keeps t at the domain's end
    // on the last span.
    while (span < count - 1 && t >= knots[span + 1])
        ++span;
    // Homogeneous coordinates make rational splines come out right.
    QVector<double> x(degree + 1), y(degree + 1), w(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const int index = span - degree + j;
        // Missing or non-positive weights count as 1.
        const double weight = weights.value(index, 1.0) > 0 ? weights.value(index, 1.0) : 1.0;
        x[j] = controls[index].x() * weight;
        y[j] = controls[index].y() * weight;
        w[j] = weight;
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const int i = span - degree + j;
            const double denominator = knots[i + degree - r + 1] - knots[i];
            // Repeated knots give a zero denominator, and alpha 0 then keeps the left point.
            const double alpha = denominator > 0 ? (t - knots[i]) / denominator : 0.0;
            x[j] = (1 - alpha) * x[j - 1] + alpha * x[j];
            y[j] = (1 - alpha) * y[j - 1] + alpha * y[j];
            w[j] = (1 - alpha) * w[j - 1] + alpha * w[j];
        }
    }
    return w[degree] != 0 ? QPointF(x[degree] / w[degree], y[degree] / w[degree]) : controls[span];
}

// A Catmull-Rom curve through fit points, for splines given by those alone.
QPolygonF Tessellator::throughPoints(const QPolygonF &fit, bool closed) {
    const int count = fit.size();
    // Open curves repeat their end points past the ends, while closed ones wrap around.
    const auto at = [&](int i) { return closed ? fit[(i + count) % count] : fit[qBound(0, i, count - 1)]; };
    QPolygonF out;
    out << fit.first();
    const int steps = 8;
    for (int i = 0; i + 1 < count + (closed ? 1 : 0); ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // At t = 1 the formula lands exactly on p2, so each segment ends on the next fit point.
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double t2 = t * t, t3 = t2 * t;
            out << 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                          (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
        }
    }
    return out;
}

QPolygonF Tessellator::outline(const Entity &entity) {
    const QPolygonF &p = entity.points;
    if (p.isEmpty())
        return QPolygonF();
    switch (entity.kind) {
    case EntityKind::Line:
        return p;
    case EntityKind::Circle:
        return circle(p[0], entity.radius);
    case EntityKind::Arc:
        return arc(p[0], entity.radius, entity.start, entity.end);
    case EntityKind::Ellipse:
        return p.size() < 2 ? QPolygonF() : ellipse(p[0], p[1], entity.radius, entity.start, entity.end);
    case EntityKind::Polyline:
        return polyline(p, entity.bulges, entity.closed);
    case EntityKind::Spline:
        return spline(p, entity.knots, entity.weights, entity.degree, entity.closed);
    case EntityKind::Solid:
        // A solid's outline is closed by repeating its first corner.
        return QPolygonF(p) << p.first();
    default:
        return QPolygonF();
    }
}

} // namespace cadengine
