/*
 * Turns a QPainterPath outline into drawing entities. entities walks the subpaths; segments sorts
 * each element into a straight piece, a circular arc (fitsCircle) or a free cubic; joined merges
 * consecutive arcs on one circle; add emits a full circle or splits the subpath into runs of free
 * cubics, each one spline, and runs of lines and arcs, each a line, an arc or a bulged polyline.
 * tolerance is an absolute distance in the outline's units, loosened for large radii by
 * relativeTolerance.
 */
#include "io/pdf/pdfcurvefit.h"

#include <QLineF>
#include <cmath>

namespace cadengine {

namespace {

// Writers approximate a circle with cubics whose distance from it is about
// 0.03 % of the radius; this leaves room for that and for rounded numbers.
constexpr double relativeTolerance = 1e-3;
constexpr double fullTurn = 2 * M_PI;

double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

double dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

double length(QPointF a) {
    return std::hypot(a.x(), a.y());
}

QPointF bezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t) {
    const double s = 1 - t;
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

// How far p is from the segment a-b, or -1 when it lies beyond its ends.
double offSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double t = dot(p - a, d) / dot(d, d);
    if (t < 0 || t > 1)
        return -1;
    return std::abs(cross(d, p - a)) / length(d);
}

double degrees(QPointF direction) {
    const double angle = std::atan2(direction.y(), direction.x()) * 180.0 / M_PI;
    return angle < 0 ? angle + 360.0 : angle;
}

QPointF rotated(QPointF v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

} // namespace

QVector<Entity> PdfCurveFit::entities(const QPainterPath &outline, double tolerance) {
    QVector<Entity> result;
    int element = 0;
    while (element < outline.elementCount()) {
        // Elements before the first moveTo are skipped; segments moves element past each subpath
        // it reads, so the loop always advances.
        if (!outline.elementAt(element).isMoveTo()) {
            ++element;
            continue;
        }
        add(result, joined(segments(outline, element, tolerance), tolerance), tolerance);
    }
    return result;
}

QVector<PdfCurveFit::Segment> PdfCurveFit::segments(const QPainterPath &outline, int &element,
                                                    double tolerance) {
    QVector<Segment> result;
    // element points at a moveTo, taken as the start point; on return element is at the next
    // moveTo or the end.
    QPointF at = outline.elementAt(element++);
    const auto keep = [&](const Segment &segment) {
        // Closing a subpath that already ends at its start adds a line of no length.
        if (segment.kind != Segment::Straight || QLineF(segment.from, segment.to).length() > tolerance / 10)
            result << segment;
    };
    while (element < outline.elementCount()) {
        const QPainterPath::Element e = outline.elementAt(element);
        if (e.isMoveTo())
            break;
        // A curveTo is followed by two data elements holding the second control point and the end;
        // a curve with fewer elements left is read as a line to its first control point.
        if (e.isCurveTo() && element + 2 < outline.elementCount()) {
            const QPointF end = outline.elementAt(element + 2);
            keep(fit(at, e, outline.elementAt(element + 1), end, tolerance));
            at = end;
            element += 3;
            continue;
        }
        Segment line;
        line.from = at;
        line.to = e;
        keep(line);
        at = e;
        ++element;
    }
    return result;
}

PdfCurveFit::Segment PdfCurveFit::fit(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance) {
    Segment segment;
    segment.from = p0;
    segment.c1 = p1;
    segment.c2 = p2;
    segment.to = p3;
    // A cubic counts as straight only when its ends are more than tolerance apart and both control
    // points lie within tolerance of the chord and between its ends.
    if (length(p3 - p0) > tolerance) {
        const double d1 = offSegment(p1, p0, p3), d2 = offSegment(p2, p0, p3);
        if (d1 >= 0 && d2 >= 0 && d1 <= tolerance && d2 <= tolerance)
            return segment; // straight
    }
    segment.kind = fitsCircle(segment, tolerance) ? Segment::Round : Segment::Free;
    return segment;
}

bool PdfCurveFit::fitsCircle(Segment &s, double tolerance) {
    const QPointF middle = bezier(s.from, s.c1, s.c2, s.to, 0.5);
    // The circle through both ends and the middle, worked out from the start point.
    const QPointF m = middle - s.from, b = s.to - s.from;
    // d is zero when the middle lies on the chord, so no circle passes through the three points.
    const double d = 2 * cross(m, b);
    if (std::abs(d) < 1e-12)
        return false;
    // Example: from (0,0), to (2,0), middle (1,1) give m (1,1), b (2,0), d -4 and centre (0,0) +
    // (-4,0)/-4 = (1,0), radius 1.
    const QPointF centre =
        s.from + QPointF(b.y() * dot(m, m) - m.y() * dot(b, b), m.x() * dot(b, b) - b.x() * dot(m, m)) / d;
    const double radius = length(s.from - centre);
    // Absolute for small circles, 0.1 % of the radius for large ones: radius 100 with tolerance
    // 0.05 allows 0.1.
    const double allowed = std::max(tolerance, radius * relativeTolerance);
    // Seven inner samples, t = 1/8 to 7/8, must all lie on the circle within allowed.
    for (int i = 1; i < 8; ++i) {
        if (std::abs(length(bezier(s.from, s.c1, s.c2, s.to, i / 8.0) - centre) - radius) > allowed)
            return false;
    }
    const QPointF a = s.from - centre, e = s.to - centre;
    // turn is the sign of the rotation from the start to the middle, which tells the arc's
    // direction.
    const double turn = cross(a, middle - centre) >= 0 ? 1.0 : -1.0;
    double sweep = std::atan2(cross(a, e), dot(a, e));
    // atan2 gives a sweep in (-pi, pi]; when its sign disagrees with turn the arc goes the long
    // way round, so a full turn is added in turn's direction, e.g. -pi/2 with turn +1 becomes
    // 3pi/2.
    if (sweep * turn <= 0)
        sweep += turn * fullTurn;
    s.centre = centre;
    s.radius = radius;
    s.sweep = sweep;
    return true;
}

QVector<PdfCurveFit::Segment> PdfCurveFit::joined(const QVector<Segment> &segments, double tolerance) {
    QVector<Segment> result;
    for (const Segment &segment : segments) {
        // Arcs merge only when centre and radius agree within allowed, both turn the same way and
        // the total stays within one full turn plus slack; the merged arc keeps the first one's
        // start, centre and radius.
        if (!result.isEmpty() && segment.kind == Segment::Round && result.last().kind == Segment::Round) {
            Segment &last = result.last();
            const double allowed = std::max(tolerance, last.radius * relativeTolerance);
            const bool sameCircle = length(last.centre - segment.centre) <= allowed &&
                                    std::abs(last.radius - segment.radius) <= allowed;
            const double sweep = last.sweep + segment.sweep;
            if (sameCircle && last.sweep * segment.sweep > 0 && std::abs(sweep) <= fullTurn + 1e-3) {
                last.sweep = sweep;
                last.to = segment.to;
                continue;
            }
        }
        result << segment;
    }
    return result;
}

void PdfCurveFit::add(QVector<Entity> &out, const QVector<Segment> &subpath, double tolerance) {
    if (subpath.isEmpty())
        return;
    const bool closed = length(subpath.first().from - subpath.last().to) <= tolerance;
    const Segment &first = subpath.first();
    // A lone arc that ends at its start and sweeps within 0.01 radians of a full turn becomes a
    // circle, e.g. four quarter-turn cubics on one circle that joined merged into one segment.
    if (subpath.size() == 1 && first.kind == Segment::Round && closed &&
        std::abs(first.sweep) > fullTurn - 1e-2) {
        Entity circle;
        circle.kind = EntityKind::Circle;
        circle.points << first.centre;
        circle.radius = first.radius;
        out << circle;
        return;
    }
    // Consecutive segments are grouped by whether they are free; each run becomes one entity, and
    // only a run covering the whole closed subpath is marked closed.
    for (int begin = 0; begin < subpath.size();) {
        const bool freeRun = subpath[begin].kind == Segment::Free;
        int end = begin + 1;
        while (end < subpath.size() && (subpath[end].kind == Segment::Free) == freeRun)
            ++end;
        const QVector<Segment> run = subpath.mid(begin, end - begin);
        const bool whole = begin == 0 && end == subpath.size();
        out << (freeRun ? free(run) : straightAndRound(run, whole && closed));
        begin = end;
    }
}

Entity PdfCurveFit::straightAndRound(const QVector<Segment> &run, bool closed) {
    Entity entity;
    const Segment &only = run.first();
    if (run.size() == 1 && only.kind == Segment::Straight) {
        entity.kind = EntityKind::Line;
        entity.points << only.from << only.to;
        return entity;
    }
    // A single arc becomes an arc entity whose start and end angles are swapped for a negative
    // sweep, so that start to end always follows increasing angles.
    if (run.size() == 1 && !closed) {
        entity.kind = EntityKind::Arc;
        entity.points << only.centre;
        entity.radius = only.radius;
        const double from = degrees(only.from - only.centre), to = degrees(only.to - only.centre);
        entity.start = only.sweep > 0 ? from : to;
        entity.end = only.sweep > 0 ? to : from;
        return entity;
    }
    // Each vertex carries the bulge of the segment that starts at it; straight segments have bulge
    // 0.
    entity.kind = EntityKind::Polyline;
    entity.closed = closed;
    for (const Segment &segment : run) {
        if (segment.kind == Segment::Straight) {
            entity.points << segment.from;
            entity.bulges << 0.0;
            continue;
        }
        // A bulge describes at most a half turn; a longer arc takes two vertices.
        const int parts = std::abs(segment.sweep) > M_PI ? 2 : 1;
        for (int i = 0; i < parts; ++i) {
            entity.points << segment.centre +
                                 rotated(segment.from - segment.centre, segment.sweep * i / parts);
            // A bulge is the tangent of a quarter of the swept angle: a half turn (pi) in one part
            // gives tan(pi/4) = 1, and 3pi/2 splits into two parts of 3pi/4 with bulge tan(3pi/16)
            // each.
            entity.bulges << std::tan(segment.sweep / parts / 4);
        }
    }
    // An open polyline needs a last vertex at the run's end; a closed one returns to its first
    // vertex instead.
    if (!closed) {
        entity.points << run.last().to;
        entity.bulges << 0.0;
    }
    return entity;
}

Entity PdfCurveFit::free(const QVector<Segment> &run) {
    // Cubic Bezier pieces are a clamped cubic B-spline whose inner knots repeat three times.
    Entity spline;
    spline.kind = EntityKind::Spline;
    spline.degree = 3;
    spline.points << run.first().from;
    // Four zero knots clamp the start; each piece adds its index plus one three times, and the
    // final knot makes four equal knots at the end, e.g. two pieces give 0,0,0,0,1,1,1,2,2,2,2 for
    // seven control points.
    spline.knots << 0 << 0 << 0 << 0;
    for (int i = 0; i < run.size(); ++i) {
        spline.points << run[i].c1 << run[i].c2 << run[i].to;
        const double knot = i + 1;
        spline.knots << knot << knot << knot;
    }
    spline.knots << run.size();
    return spline;
}

} // namespace cadengine
