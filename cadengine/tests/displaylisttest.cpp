/*
 * Checks DisplayList::build, which walks a Drawing from the layout chosen by index and flattens it
 * into primitives. Strokes and dots keep their points in one shared array, fills are backed by
 * painter paths, texts carry a placement transform, and viewports map model space onto paper. Each
 * primitive carries a resolved colour and layer, and the list keeps overall bounds and notes on
 * what it drew only in part. Drawings are built in code with small entity helpers and read back by
 * primitive index. Tessellator's curve flattening and ColorIndex's colour table get spot checks of
 * their own.
 */
#include "render/displaylist.h"
#include "document/colorindex.h"
#include "document/drawing.h"
#include "document/tessellator.h"

#include <QtMath>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// A two-point entity of the default kind, used as a line; colour and layer default to ColorByLayer
// and layer 0.
Entity line(QPointF from, QPointF to, int color = ColorByLayer, int layer = 0) {
    Entity entity;
    entity.points << from << to;
    entity.color = color;
    entity.layer = layer;
    return entity;
}

// A block reference: the block's name, its insertion point as the only point, a rotation in
// degrees (as the 90 case shows), and an x/y scale.
Entity insert(const QString &block, QPointF at, double rotation = 0, QPointF scale = {1, 1},
              int color = 256) {
    Entity entity;
    entity.kind = EntityKind::Insert;
    entity.name = block;
    entity.points << at;
    entity.rotation = rotation;
    entity.scale = scale;
    entity.color = color;
    return entity;
}

// Points of the index-th primitive, taken from the list's shared point array by its first and
// count.
QPolygonF strokeAt(const DisplayList &list, int index) {
    const Primitive &p = list.primitives()[index];
    return QPolygonF(list.points().mid(p.first, p.count));
}

void expectNear(const QPolygonF &actual, const QPolygonF &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << i;
    }
}

} // namespace

TEST(DisplayList, PlacesNestedBlocksWithScaleRotationAndBase) {
    Drawing drawing;
    Block &inner = drawing.block(drawing.useBlock("INNER"));
    inner.base = QPointF(1, 0);
    inner.entities << line({1, 0}, {2, 0});
    drawing.block(drawing.useBlock("OUTER")).entities << insert("INNER", {10, 0}, 0, {2, 2});
    drawing.block(drawing.modelSpace()).entities << insert("OUTER", {100, 100}, 90);
    DisplayList list;
    list.build(drawing, 0);
    ASSERT_EQ(list.primitives().size(), 1);
    // INNER's (1,0)-(2,0) less its base, scaled by 2, moved by (10,0), turned by 90 degrees, moved by
    // (100,100).
    expectNear(strokeAt(list, 0), QPolygonF(QVector<QPointF>{{100, 110}, {100, 112}}));
    // QRectF's top is its smaller y, so the bounds span exactly the one placed stroke, from y 110
    // to 112.
    EXPECT_NEAR(list.bounds().top(), 110, 1e-9);
    EXPECT_NEAR(list.bounds().bottom(), 112, 1e-9);
}

TEST(DisplayList, ResolvesColoursThroughLayersAndBlocks) {
    Drawing drawing;
    Layer red;
    red.name = "Red";
    red.color = 1;
    const int redLayer = drawing.setLayer(red);
    Layer green;
    green.name = "Green";
    green.trueColor = 0x00ff00;
    const int greenLayer = drawing.setLayer(green);
    Block &parts = drawing.block(drawing.useBlock("PARTS"));
    parts.entities << line({0, 0}, {1, 0}, ColorByBlock) << line({0, 1}, {1, 1}, ColorByLayer)
                   << line({0, 2}, {1, 2}, ColorByLayer, greenLayer) << line({0, 3}, {1, 3}, 5);
    Entity reference = insert("PARTS", {0, 0}, 0, {1, 1}, 3);
    reference.layer = redLayer;
    drawing.block(drawing.modelSpace()).entities << reference << line({0, 9}, {1, 9}, 7)
                                                 << line({0, 8}, {1, 8}, ColorByLayer, redLayer);
    DisplayList list;
    list.build(drawing, 0);
    ASSERT_EQ(list.primitives().size(), 6);
    // Traced per primitive. The first PARTS line is by block and takes the reference's colour 3,
    // green. The second is by layer on layer 0, so it takes the reference's layer Red and Red's
    // colour 1. The third keeps Green's true colour, and the fourth keeps index 5, blue. Every
    // layer-0 line inside the block reports the reference's layer. In model space, colour 7
    // becomes Primitive::foreground on layer 0, and the last line takes Red's colour.
    const struct {
        QRgb color;
        int layer;
    } expected[] = {{qRgb(0, 255, 0), redLayer}, {qRgb(255, 0, 0), redLayer}, {qRgb(0, 255, 0), greenLayer},
                    {qRgb(0, 0, 255), redLayer}, {Primitive::foreground, 0},  {qRgb(255, 0, 0), redLayer}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.primitives()[i].color, expected[i].color) << i;
        EXPECT_EQ(list.primitives()[i].layer, expected[i].layer) << i;
    }
}

TEST(DisplayList, BoundsHostileBlockStructures) {
    Drawing drawing;
    drawing.block(drawing.useBlock("SELF")).entities << line({0, 0}, {1, 1}) << insert("SELF", {1, 1});
    drawing.block(drawing.useBlock("A")).entities << insert("B", {0, 0});
    drawing.block(drawing.useBlock("B")).entities << insert("A", {0, 0});
    Entity grid = insert("DOT", {0, 0});
    grid.columns = 1000000;
    grid.rows = 1000000;
    grid.spacing = QPointF(1, 1);
    drawing.block(drawing.useBlock("DOT")).entities << line({0, 0}, {0.5, 0});
    // SELF contains itself, A and B contain each other, the array would place a million by a
    // million DOTs, and MISSING names no block. The expected count is SELF's own line once plus
    // maxArray DOT lines. So the cycles add nothing more, the array stops at maxArray copies, and
    // the notes must mention both.
    drawing.block(drawing.modelSpace()).entities << insert("SELF", {0, 0}) << insert("A", {0, 0}) << grid
                                                 << insert("MISSING", {0, 0});
    DisplayList list;
    list.build(drawing, 0);
    EXPECT_EQ(list.primitives().size(), 1 + DisplayList::maxArray);
    EXPECT_TRUE(list.notes().join(' ').contains("block SELF contains itself"));
    EXPECT_TRUE(list.notes().join(' ').contains("drawn in part"));
}

TEST(DisplayList, FlattensAreasTextsAndPoints) {
    Drawing drawing;
    Entity hatch;
    hatch.kind = EntityKind::Hatch;
    hatch.filled = true;
    // Both loops run the same way round, so the triangle is a hole by the fill's rule, not by
    // opposite winding; (1.5, 1.2) lies inside the triangle.
    hatch.loops << QPolygonF(QVector<QPointF>{{0, 0}, {4, 0}, {4, 4}, {0, 4}})
                << QPolygonF(QVector<QPointF>{{1, 1}, {2, 1}, {2, 2}});
    Entity text;
    text.kind = EntityKind::Text;
    text.points << QPointF(10, 10);
    text.height = 2;
    text.text = "Hi";
    Entity point;
    point.kind = EntityKind::Point;
    point.points << QPointF(-3, 7);
    drawing.block(drawing.modelSpace()).entities << hatch << text << point;
    DisplayList list;
    list.build(drawing, 0);
    ASSERT_EQ(list.primitives().size(), 3);
    EXPECT_EQ(list.primitives()[0].kind, Primitive::Fill);
    EXPECT_FALSE(list.paths()[0].contains(QPointF(1.5, 1.2))) << "the inner loop is a hole";
    EXPECT_TRUE(list.paths()[0].contains(QPointF(3, 3)));
    EXPECT_EQ(list.primitives()[1].kind, Primitive::Text);
    // The text at (10, 10) with height 2 maps its unit point (1, 1) to 10 + 2 × 1 = 12 on each
    // axis.
    EXPECT_EQ(list.texts()[0].placement.map(QPointF(1, 1)), QPointF(12, 12));
    EXPECT_EQ(list.primitives()[2].kind, Primitive::Dot);
    // The point at x = -3 lies left of the hatch and the text, so it sets the bounds' left edge.
    EXPECT_EQ(list.bounds().left(), -3);
}

TEST(Tessellator, FlattensCurvesThroughTheirDefiningPoints) {
    // A bulge of 1 on the segment from (0,0) to (2,0) is a half circle about (1,0); turning
    // counter-clockwise from the start, it passes (1,-1), hence a top of -1.
    const QPolygonF semicircle = Tessellator::polyline(QVector<QPointF>{{0, 0}, {2, 0}}, {1.0, 0}, false);
    EXPECT_EQ(semicircle.first(), QPointF(0, 0));
    EXPECT_EQ(semicircle.last(), QPointF(2, 0));
    EXPECT_NEAR(semicircle.boundingRect().top(), -1, 1e-9) << "a positive bulge turns counter-clockwise";
    // From 350 to 10 degrees the arc crosses 0 degrees, so its leftmost x is 2·cos(10°), about
    // 1.97, rather than -2.
    const QPolygonF arc = Tessellator::arc({0, 0}, 2, 350, 10);
    EXPECT_NEAR(arc.first().y(), -2 * std::sin(qDegreesToRadians(10.0)), 1e-9);
    EXPECT_NEAR(arc.last().y(), 2 * std::sin(qDegreesToRadians(10.0)), 1e-9);
    EXPECT_GT(arc.boundingRect().left(), 1.9) << "the short way round";
    // Major axis (4,0) with ratio 0.5 gives a minor half-axis of 2, so the full ellipse is 4 high.
    const QPolygonF ellipse = Tessellator::ellipse({0, 0}, {4, 0}, 0.5, 0, 2 * M_PI);
    EXPECT_NEAR(ellipse.boundingRect().height(), 4, 1e-6);
    // Degree 2 with knots {0,0,0,1,1,1} is a single quadratic Bezier; at t = 0.5 its y is
    // 2·0.5·0.5·2 = 1.
    const QPolygonF spline =
        Tessellator::spline(QVector<QPointF>{{0, 0}, {1, 2}, {2, 0}}, {0, 0, 0, 1, 1, 1}, {}, 2, false);
    EXPECT_EQ(spline.first(), QPointF(0, 0));
    EXPECT_EQ(spline.last(), QPointF(2, 0));
    EXPECT_NEAR(spline.boundingRect().height(), 1, 1e-6) << "a quadratic Bezier peaks at half its control";
}

TEST(ColorIndex, MatchesTheStandardTable) {
    const struct {
        int index;
        QRgb rgb;
    } table[] = {{1, qRgb(255, 0, 0)},     {3, qRgb(0, 255, 0)},    {5, qRgb(0, 0, 255)},
                 {8, qRgb(128, 128, 128)}, {10, qRgb(255, 0, 0)},   {11, qRgb(255, 127, 127)},
                 {30, qRgb(255, 127, 0)},  {250, qRgb(51, 51, 51)}, {255, qRgb(255, 255, 255)}};
    for (const auto &row : table)
        EXPECT_EQ(ColorIndex::rgb(row.index), row.rgb) << row.index;
}

TEST(DisplayList, ShowsModelSpaceThroughPaperViewports) {
    Drawing drawing;
    // Adds a second layout, Sheet, on the paper-space block, so build(drawing, 1) draws paper
    // space.
    drawing.setLayouts({drawing.layouts().first(), Layout{"Sheet", drawing.paperSpace(), 1}});
    Entity viewport;
    viewport.kind = EntityKind::Viewport;
    viewport.points << QPointF(100, 100) << QPointF(5, 5);
    viewport.scale = QPointF(200, 100);
    viewport.height = 10;
    drawing.block(drawing.paperSpace()).entities << viewport;
    DisplayList list;
    list.build(drawing, 1);
    ASSERT_EQ(list.viewports().size(), 1);
    // By the expected values, the viewport's frame is centred on (100,100) and is 200 wide by 100
    // high. Its transform sends the view centre (5,5) to that centre at 10 paper units per model
    // unit, so (5,10) lands 50 higher, at (100,150).
    EXPECT_EQ(list.viewports()[0].first, QRectF(0, 50, 200, 100));
    EXPECT_EQ(list.viewports()[0].second.map(QPointF(5, 5)), QPointF(100, 100));
    EXPECT_EQ(list.viewports()[0].second.map(QPointF(5, 10)), QPointF(100, 150)) << "10 model units fill 100";
    EXPECT_EQ(list.primitives().first().kind, Primitive::Stroke) << "the window's frame";
}
