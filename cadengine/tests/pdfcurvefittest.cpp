/*
 * Tests PdfCurveFit::entities, which turns a QPainterPath into circles, arcs, lines, polylines
 * with bulges or splines, one subpath at a time. It also tests PdfTextRuns, which merges glyphs
 * into runs of text. The helpers build circles from four quarter cubics whose control-arm length
 * can be changed, so a test can make a curve fall just off a true circle. A table pairs each
 * outline with a check on the entities that come back.
 */
#include "io/pdf/pdfcurvefit.h"
#include "io/pdf/pdftextruns.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// The fit tolerance passed to entities, in path units.
constexpr double tolerance = 0.01;
// The usual length of the control arms of a quarter circle drawn as one cubic.
constexpr double kappa = 0.5522847498;

bool close(double a, double b, double within = 1e-3) {
    return std::abs(a - b) < within;
}

bool close(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-3;
}

// A quarter turn of the circle about centre from angle (degrees), counter-clockwise or not.
void quarter(QPainterPath &path, QPointF centre, double radius, double from, bool ccw = true,
             double arms = kappa) {
    // a is the start angle in radians; b is a quarter turn further on, clockwise when ccw is
    // false.
    const double a = from * M_PI / 180, b = a + (ccw ? 1 : -1) * M_PI / 2;
    const QPointF p0 = centre + radius * QPointF(std::cos(a), std::sin(a));
    const QPointF p3 = centre + radius * QPointF(std::cos(b), std::sin(b));
    // Unit tangents at both ends, reversed for a clockwise turn.
    const QPointF t0 = (ccw ? 1 : -1) * QPointF(-std::sin(a), std::cos(a));
    const QPointF t3 = (ccw ? 1 : -1) * QPointF(-std::sin(b), std::cos(b));
    // moveTo only on an empty path, so consecutive quarters join into one subpath.
    if (path.elementCount() == 0)
        path.moveTo(p0);
    // Control points lie along the end tangents at arms × radius; with kappa the cubic stays very
    // close to the true circle.
    path.cubicTo(p0 + arms * radius * t0, p3 - arms * radius * t3, p3);
}

QPainterPath circle(QPointF centre, double radius) {
    QPainterPath path;
    for (int i = 0; i < 4; ++i)
        quarter(path, centre, radius, 90.0 * i);
    path.closeSubpath();
    return path;
}

PdfGlyph glyph(const QString &text, QPointF origin, double angle = 0, double size = 10) {
    const double a = angle * M_PI / 180;
    // The third field is a 6-unit step along the glyph's angle, which is the spacing the
    // PdfTextRuns test uses between touching glyphs.
    return PdfGlyph{text, origin, 6 * QPointF(std::cos(a), std::sin(a)), size, angle, 0xff000000};
}

} // namespace

TEST(PdfCurveFit, TakesCurvesForTheShapesTheyFollow) {
    const struct {
        const char *name;
        std::function<QPainterPath()> outline;
        std::function<void(const QVector<Entity> &)> check;
    } table[] = {
        {"four quarter cubics: a circle", [] { return circle(QPointF(5, 7), 300); },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Circle);
             EXPECT_TRUE(close(e[0].points[0], QPointF(5, 7)));
             EXPECT_TRUE(close(e[0].radius, 300, 1e-6));
         }},
        {"two quarters: one arc",
         [] {
             QPainterPath p;
             quarter(p, QPointF(0, 0), 10, 45);
             quarter(p, QPointF(0, 0), 10, 135);
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Arc);
             // Quarters from 45° and from 135° counter-clockwise cover 45° to 225°.
             EXPECT_TRUE(close(e[0].start, 45) && close(e[0].end, 225)) << e[0].start << " " << e[0].end;
         }},
        {"clockwise arc: counter-clockwise from its end",
         [] {
             QPainterPath p;
             quarter(p, QPointF(0, 0), 10, 90, false);
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Arc);
             // The clockwise turn from 90° to 0° comes back as the counter-clockwise arc from 0°
             // to 90°.
             EXPECT_TRUE(close(e[0].start, 0) && close(e[0].end, 90)) << e[0].start << " " << e[0].end;
         }},
        {"straight cubic: a line",
         [] {
             QPainterPath p(QPointF(0, 0));
             p.cubicTo(QPointF(3, 3), QPointF(6, 6), QPointF(10, 10));
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Line);
         }},
        {"rounded rectangle: a closed polyline with bulges",
         [] {
             QPainterPath p;
             // Four straight sides and four quarter-circle corners give 8 vertices. Each corner's
             // bulge is tan(90°/4) = tan(π/8) ≈ 0.414. abs ignores the sign, which follows the
             // direction of travel.
             p.addRoundedRect(QRectF(0, 0, 40, 20), 5, 5);
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Polyline);
             EXPECT_TRUE(e[0].closed);
             EXPECT_EQ(e[0].points.size(), 8);
             EXPECT_EQ(std::count_if(e[0].bulges.begin(), e[0].bulges.end(),
                                     [](double b) { return close(std::abs(b), std::tan(M_PI / 8)); }),
                       4);
         }},
        {"ellipse: a spline, not a circle",
         [] { return QTransform::fromScale(2, 1).map(circle(QPointF(0, 0), 10)); },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 1);
             EXPECT_EQ(e[0].kind, EntityKind::Spline);
             EXPECT_EQ(e[0].points.size(), 13);
             EXPECT_EQ(e[0].knots.size(), 17);
             EXPECT_EQ(e[0].degree, 3);
         }},
        {"S curve between lines: line, spline, line",
         [] {
             QPainterPath p(QPointF(0, 0));
             p.lineTo(10, 0);
             // The control points on opposite sides make an S, which no single arc follows.
             p.cubicTo(QPointF(20, 10), QPointF(20, -10), QPointF(30, 0));
             p.lineTo(40, 0);
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 3);
             EXPECT_EQ(e[0].kind, EntityKind::Line);
             EXPECT_EQ(e[1].kind, EntityKind::Spline);
             EXPECT_EQ(e[2].kind, EntityKind::Line);
         }},
        {"two subpaths: two entities",
         [] {
             QPainterPath p = circle(QPointF(0, 0), 1);
             p.moveTo(5, 5);
             p.lineTo(6, 6);
             p.lineTo(7, 5);
             return p;
         },
         [](const QVector<Entity> &e) {
             ASSERT_EQ(e.size(), 2);
             EXPECT_EQ(e[0].kind, EntityKind::Circle);
             EXPECT_EQ(e[1].kind, EntityKind::Polyline);
             EXPECT_FALSE(e[1].closed);
             EXPECT_EQ(e[1].points.size(), 3);
         }},
    };
    for (const auto &row : table) {
        // SCOPED_TRACE labels any failure with the row's name.
        SCOPED_TRACE(row.name);
        row.check(PdfCurveFit::entities(row.outline(), tolerance));
    }
}

TEST(PdfCurveFit, ACurveJustOffTheCircleIsNoCircle) {
    // Arms 10 % long put the middle of each quarter 0.3 mm outside a circle of 10 mm.
    QPainterPath off;
    // The error is far above the 0.01 tolerance, so the fit must not call this a circle.
    for (int i = 0; i < 4; ++i)
        quarter(off, QPointF(0, 0), 10, 90.0 * i, true, kappa * 1.1);
    const QVector<Entity> entities = PdfCurveFit::entities(off, tolerance);
    ASSERT_EQ(entities.size(), 1);
    EXPECT_EQ(entities[0].kind, EntityKind::Spline);
}

// Each glyph steps 6 along its angle. B at 6 continues A. C at 15 leaves a gap of 3 after B ends
// at 12, so a space is put in. x at 60 is too far and starts a new text, and y at height 20 is on
// another baseline. The tab glyph comes out as a space. t and u continue along a 30° baseline,
// while v's size 20 starts a new run.
TEST(PdfTextRuns, MergesGlyphsThatCarryOnAlongOneBaseline) {
    PdfTextRuns runs;
    runs.add(glyph("A", QPointF(0, 0)));
    runs.add(glyph("B", QPointF(6, 0)));
    runs.add(glyph("C", QPointF(15, 0)));   // a word space
    runs.add(glyph("x", QPointF(60, 0)));   // far along: another text
    runs.add(glyph("y", QPointF(66, 20)));  // another line
    runs.add(glyph("\t", QPointF(72, 20))); // the blank glyph, named as a tab
    runs.add(glyph("z", QPointF(78, 20)));
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    runs.add(glyph("t", QPointF(0, 50), 30));
    runs.add(glyph("u", QPointF(6 * c, 50 + 6 * s), 30));
    runs.add(glyph("v", QPointF(12 * c, 50 + 12 * s), 30, 20)); // another size
    const QVector<PdfGlyph> texts = runs.take();
    QStringList words;
    for (const PdfGlyph &text : texts)
        words << text.text;
    EXPECT_EQ(words, QStringList({"AB C", "x", "y z", "tu", "v"}));
    // A merged run keeps the angle and origin of its first glyph.
    EXPECT_EQ(texts[3].angle, 30);
    EXPECT_EQ(texts[3].origin, QPointF(0, 50));
    // take empties the collector, so a second call returns nothing.
    EXPECT_TRUE(runs.take().isEmpty());
}
