#pragma once

#include <QPointF>
#include <QRectF>
#include <cmath>

namespace cadengine {

// A circle, arc or ellipse, or one of those under any affine transform:
// point(t) = centre + u cos t + v sin t for t from start over sweep
// (radians). Kept whole so the view can choose its segments by size on screen.
struct Curve {
    QPointF centre;
    QPointF u;
    QPointF v;
    double start = 0;
    double sweep = 2 * M_PI;

    QPointF at(double t) const { return centre + u * std::cos(t) + v * std::sin(t); }

    // The whole ellipse's box, which holds every arc of it.
    QRectF bounds() const {
        const double dx = std::hypot(u.x(), v.x());
        const double dy = std::hypot(u.y(), v.y());
        return QRectF(centre.x() - dx, centre.y() - dy, 2 * dx, 2 * dy);
    }
};

} // namespace cadengine
