/*
 * Cuts a polyline into dash polylines for a linetype pattern, clipped to a rectangle. dash walks
 * the segments in order and carries the pattern distance reached so far. For each segment, clip
 * finds the visible stretch and walk lays pattern elements over it, appending points to the
 * caller's out vector and point counts to counts. A dash stays open across vertices through
 * m_pieceStart, so a dash that bends round a corner becomes one polyline; close ends it. estimate
 * gives a dash count from the visible length without producing anything.
 */
#include "render/dasher.h"

#include <cmath>

namespace cadengine {

namespace {

// A dot is drawn this long along the segment, cut short where the segment's visible part ends.
constexpr double dotLength = 1.0; // a dot still needs some length to show

double distance(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

// m_length sums the absolute element sizes, so the pattern {5, -3, 0, -2} repeats every 10 units
// and counts 2 visible elements, the dash and the dot.
Dasher::Dasher(const QVector<double> &pattern, const QRectF &clip) : m_pattern(pattern), m_clip(clip) {
    for (const double element : pattern) {
        m_length += std::abs(element);
        m_dashes += element >= 0 ? 1 : 0;
    }
}

// Liang-Barsky: the stretch of the segment inside the clip rectangle, as distances from its start.
bool Dasher::clip(QPointF from, QPointF to, double &enter, double &leave) const {
    const double length = distance(from, to);
    double t0 = 0, t1 = 1;
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    // p and q hold the left, right, top and bottom edge tests. A segment parallel to an edge (p is
    // 0) lies wholly outside when q is negative. Otherwise q / p is where it crosses that edge,
    // which raises t0 when entering and lowers t1 when leaving.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {from.x() - m_clip.left(), m_clip.right() - from.x(), from.y() - m_clip.top(),
                         m_clip.bottom() - from.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // t0 past t1 means the segment misses the rectangle. A zero-length segment inside it passes,
    // with enter and leave both 0.
    if (t0 > t1)
        return false;
    enter = t0 * length;
    leave = t1 * length;
    return true;
}

double Dasher::estimate(const QPointF *points, int count, bool restart) const {
    if (m_length <= 0 || m_dashes == 0)
        return 0;
    double visible = 0;
    int segments = 0;
    for (int i = 1; i < count; ++i) {
        double enter = 0, leave = 0;
        if (clip(points[i - 1], points[i], enter, leave)) {
            visible += leave - enter;
            ++segments;
        }
    }
    // Example: the pattern {5, -5} with 100 units visible gives 100 / 10 * 1 = 10, plus one per
    // visible segment with restart, or one in all without it.
    return visible / m_length * m_dashes + (restart ? segments : 1);
}

void Dasher::dash(const QPointF *points, int count, bool restart, double phase, QVector<QPointF> &out,
                  QVector<int> &counts) {
    if (m_length <= 0 || m_dashes == 0)
        return;
    m_out = &out;
    m_counts = &counts;
    m_pieceStart = -1;
    // The limit is counted from counts' size on entry, so earlier output in the same vectors does
    // not use up this call's allowance.
    m_countLimit = counts.size() + 4 * maxDashes + 8 * m_pattern.size();
    double along = phase;
    for (int i = 1; i < count; ++i) {
        // With restart every segment starts at pattern distance 0, overriding phase, and any open
        // dash ends at the vertex.
        if (restart) {
            along = 0;
            close();
        }
        const QPointF from = points[i - 1];
        const double length = distance(from, points[i]);
        double enter = 0, leave = 0;
        // A zero-length segment is skipped without advancing along or closing the open dash.
        if (length <= 0)
            continue;
        if (!clip(from, points[i], enter, leave)) {
            close();
            // A hidden segment still advances the pattern; walk reduces along to one repeat with
            // fmod.
            along += length;
            continue;
        }
        // A visible part that starts after the vertex cannot join the previous dash.
        if (enter > 0)
            close();
        walk(from, (points[i] - from) / length, enter, leave, along);
        if (leave < length)
            close();
        // Keeps along within one repeat so it does not grow without bound over long polylines.
        along = std::fmod(along + length, m_length);
    }
    close();
}

// Lays the pattern from enter to leave along one segment; along = the pattern distance at its start.
void Dasher::walk(QPointF from, QPointF direction, double enter, double leave, double along) {
    // Finds the element that holds offset. With {5, -3, 0, -2} and offset 6, k stops at 1 and
    // remaining = 5 + 3 - 6 = 2. A zero-length dot matches only when offset lies exactly on it. If
    // rounding makes offset reach m_length, k runs past the end and wraps to element 0.
    double offset = std::fmod(along + enter, m_length);
    int k = 0;
    double sum = 0;
    for (; k < m_pattern.size(); ++k) {
        const double size = std::abs(m_pattern[k]);
        if (offset < sum + size || (size == 0 && offset == sum))
            break;
        sum += size;
    }
    k %= m_pattern.size();
    double remaining = std::max(0.0, sum + std::abs(m_pattern[k]) - offset);
    // Dashes extend the open piece, so dashes that meet across vertices merge; gaps and dots close
    // it. A dot's step is 0, so the dot is emitted and the element advances without moving at.
    for (double at = enter; at < leave && m_counts->size() < m_countLimit;) {
        const double element = m_pattern[k];
        const double step = std::min(remaining, leave - at);
        if (element > 0) {
            if (m_pieceStart < 0) {
                m_pieceStart = m_out->size();
                *m_out << from + direction * at;
            }
            *m_out << from + direction * (at + step);
        } else {
            close();
            if (element == 0) {
                *m_out << from + direction * at << from + direction * std::min(leave, at + dotLength);
                *m_counts << 2;
            }
        }
        at += step;
        remaining -= step;
        // The tolerance absorbs rounding, so an element is not left with a residue of almost no
        // length.
        if (remaining <= 1e-12) {
            k = (k + 1) % m_pattern.size();
            remaining = std::abs(m_pattern[k]);
        }
    }
}

void Dasher::close() {
    if (m_pieceStart < 0)
        return;
    // A piece of fewer than two points is removed from out, so counts only records polylines that
    // can be drawn.
    const int size = m_out->size() - m_pieceStart;
    if (size >= 2)
        *m_counts << size;
    else
        m_out->resize(m_pieceStart);
    m_pieceStart = -1;
}

} // namespace cadengine
