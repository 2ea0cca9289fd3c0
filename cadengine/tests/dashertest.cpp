/*
 * Checks Dasher, which cuts a polyline into dash pieces from a pattern of positive dash lengths,
 * negative gaps and zero dots. It can restart the pattern at a vertex, start at a phase, and keep
 * only what falls inside a clip rectangle. Each case runs dash(), which appends every piece's
 * points to one flat array and each piece's point count to another. A helper splits these back
 * into polygons and compares them point by point with the expected ones. Two further tests cover
 * estimate(), compared with Dasher::maxDashes, and isVisible(), whether a pattern repeat is long
 * enough to draw.
 */
#include "render/dasher.h"

#include <QPolygonF>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// One table row: the polyline, the pattern as passed to Dasher, the restart flag and phase handed
// to dash(), and the pieces it must produce, named for failure messages.
struct DashCase {
    const char *name;
    QPolygonF line;
    QVector<double> pattern;
    bool restart;
    double phase;
    QVector<QPolygonF> expected;
};

// A clip two million units wide centred on the origin, so no test line is cut by it unless a test
// passes its own.
const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);

// Runs one case and rebuilds the pieces: each takes counts[i] points starting where the previous
// piece ended. With counts {2, 3} and five points, piece 0 is points 0-1 and piece 1 is points
// 2-4.
QVector<QPolygonF> dashes(const DashCase &c, const QRectF &clip = everywhere) {
    QVector<QPointF> points;
    QVector<int> counts;
    Dasher(c.pattern, clip).dash(c.line.constData(), c.line.size(), c.restart, c.phase, points, counts);
    QVector<QPolygonF> pieces;
    int first = 0;
    for (const int count : counts) {
        pieces << QPolygonF(points.mid(first, count));
        first += count;
    }
    // The counts must add up to every point written, or some points would belong to no piece.
    EXPECT_EQ(first, points.size());
    return pieces;
}

// ASSERT_EQ on a size mismatch returns from this helper only, so the remaining cases of the
// calling loop still run; coordinates match within 1e-9.
void expectPieces(const QVector<QPolygonF> &actual, const QVector<QPolygonF> &expected, const char *name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (int i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << name << " piece " << i;
        for (int j = 0; j < actual[i].size(); ++j) {
            EXPECT_NEAR(actual[i][j].x(), expected[i][j].x(), 1e-9)
                << name << " piece " << i << " point " << j;
            EXPECT_NEAR(actual[i][j].y(), expected[i][j].y(), 1e-9)
                << name << " piece " << i << " point " << j;
        }
    }
}

QPolygonF poly(std::initializer_list<QPointF> points) {
    return QPolygonF(QVector<QPointF>(points));
}

} // namespace

TEST(Dasher, CutsLinesAndPolylinesIntoThePattern) {
    const QPolygonF corner = poly({{0, 0}, {3, 0}, {3, 3}});
    // Traced for the vertex cases: the dash of 4 covers the 3 units to (3,0) and 1 more up to
    // (3,1); the gap of 1 ends at (3,2), and the next dash is cut by the end at (3,3). With {2,-2}
    // and no restart, the gap runs from x = 2 round the corner to (3,1). With restart, the second
    // segment begins a fresh dash at (3,0). A phase of 1 on {2,-2} leaves 1 unit of dash, then 2
    // of gap, so the next dash starts at x = 3.
    const DashCase cases[] = {
        {"dash and gap, the last dash cut short by the end",
         poly({{0, 0}, {10, 0}}),
         {2, -1},
         false,
         0,
         {poly({{0, 0}, {2, 0}}), poly({{3, 0}, {5, 0}}), poly({{6, 0}, {8, 0}}), poly({{9, 0}, {10, 0}})}},
        {"a dash runs on round the vertex",
         corner,
         {4, -1},
         false,
         0,
         {poly({{0, 0}, {3, 0}, {3, 1}}), poly({{3, 2}, {3, 3}})}},
        {"the pattern continues after the vertex",
         corner,
         {2, -2},
         false,
         0,
         {poly({{0, 0}, {2, 0}}), poly({{3, 1}, {3, 3}})}},
        {"restarted at the vertex",
         corner,
         {2, -2},
         true,
         0,
         {poly({{0, 0}, {2, 0}}), poly({{3, 0}, {3, 2}})}},
        {"dots are short strokes",
         poly({{0, 0}, {0, 6}}),
         {0, -2},
         false,
         0,
         {poly({{0, 0}, {0, 1}}), poly({{0, 2}, {0, 3}}), poly({{0, 4}, {0, 5}})}},
        {"a phase starts inside the pattern",
         poly({{0, 0}, {4, 0}}),
         {2, -2},
         false,
         1,
         {poly({{0, 0}, {1, 0}}), poly({{3, 0}, {4, 0}})}},
        {"dash, gap, dot, gap",
         poly({{0, 0}, {8, 0}}),
         {3, -1, 0, -1},
         false,
         0,
         {poly({{0, 0}, {3, 0}}), poly({{4, 0}, {5, 0}}), poly({{5, 0}, {8, 0}})}},
    };
    // In the expected pieces a zero entry is a stroke of length 1. {0,-2} on 6 units gives strokes
    // at 0, 2 and 4. In {3,-1,0,-1} the dot at 4 reaches 5, where the next 3-long dash begins, so
    // those two pieces touch.
    for (const DashCase &c : cases)
        expectPieces(dashes(c), c.expected, c.name);
}

// Only the visible stretch is cut, in the phase the whole line gives it.
TEST(Dasher, KeepsThePhaseOutsideTheClip) {
    // The pattern is counted from x = -100, so dashes cover every x where (x + 100) mod 4 < 2.
    // Inside the clip from -5 to 5 that gives -4 to -2, 0 to 2, and 4 to 6 cut at the clip edge 5.
    const DashCase c{"clipped", poly({{-100, 0}, {100, 0}}),
                     {2, -2},   false,
                     0,         {poly({{-4, 0}, {-2, 0}}), poly({{0, 0}, {2, 0}}), poly({{4, 0}, {5, 0}})}};
    expectPieces(dashes(c, QRectF(-5, -1, 10, 2)), c.expected, c.name);
    // A line at y = 5 misses the clip, whose y range is -1 to 1, so it gives no pieces at all.
    const DashCase outside{"outside", poly({{-100, 5}, {100, 5}}), {2, -2}, false, 0, {}};
    expectPieces(dashes(outside, QRectF(-5, -1, 10, 2)), {}, outside.name);
}

// The estimate counts what is visible, so a pattern too fine at one zoom is fine at another.
TEST(Dasher, EstimatesTheDashesOnScreen) {
    struct Case {
        QPolygonF line;
        QVector<double> pattern;
        QRectF clip;
        bool dense;
    };
    const QPolygonF longLine = poly({{0, 0}, {100000, 0}});
    // A 100000-unit line holds 50000 repeats of {1,-1} and 500 of {100,-100}; clipped to 500
    // units, {1,-1} has 250 left. By the expected flags, 250 or 500 visible repeats stay under the
    // limit. 2000 visible 1-unit repeats, each holding a dash and a dot, go over it.
    const Case cases[] = {
        {longLine, {1, -1}, everywhere, true},
        {longLine, {100, -100}, everywhere, false},
        {longLine, {1, -1}, QRectF(0, -10, 500, 20), false},
        {longLine, {0.5, -0.25, 0, -0.25}, QRectF(0, -10, 2000, 20), true},
    };
    for (const Case &c : cases) {
        const double estimate = Dasher(c.pattern, c.clip).estimate(c.line.constData(), c.line.size(), false);
        EXPECT_EQ(estimate > Dasher::maxDashes, c.dense) << estimate;
    }
}

// A repeat shorter than a couple of pixels would be a grey smear: drawn solid whatever the count.
TEST(Dasher, TellsWhetherTheDashesShow) {
    const struct {
        QVector<double> pattern;
        bool visible;
    } cases[] = {
        {{10, -5}, true}, {{1.5, -0.5}, true}, {{1, -0.5}, false}, {{0.01, -0.005}, false}, {{-3}, false}};
    for (const auto &c : cases)
        EXPECT_EQ(Dasher(c.pattern, everywhere).isVisible(), c.visible) << c.pattern.size();
}
