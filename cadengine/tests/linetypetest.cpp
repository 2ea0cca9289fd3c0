#include "dxftext.h"
#include "io/dxfreader.h"
#include "render/displaylist.h"
#include "render/drawingpainter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace dxftext;

namespace {

// DASHED: 10 on, 5 off; DOTS: dots 2 apart; SIGN: a dash with text in its gap.
QByteArray linetypeTable() {
    return object("TABLE", {{2, "LTYPE"}}) +
           object("LTYPE", {{2, "CONTINUOUS"}, {70, "0"}, {73, "0"}, {40, "0"}}) +
           object("LTYPE", {{2, "DASHED"},
                            {70, "0"},
                            {73, "2"},
                            {40, "15"},
                            {49, "10"},
                            {74, "0"},
                            {49, "-5"},
                            {74, "0"}}) +
           object("LTYPE", {{2, "DOTS"}, {70, "0"}, {73, "2"}, {40, "2"}, {49, "0"}, {49, "-2"}}) +
           object("LTYPE", {{2, "SIGN"},
                            {70, "0"},
                            {73, "2"},
                            {40, "6"},
                            {49, "4"},
                            {74, "0"},
                            {49, "-2"},
                            {74, "2"},
                            {9, "GAS"}}) +
           object("ENDTAB");
}

QByteArray tables(const QByteArray &layerLinetype = "DASHED") {
    return section("TABLES", linetypeTable() + object("TABLE", {{2, "LAYER"}}) +
                                 object("LAYER", {{2, "HIDDEN"}, {70, "0"}, {62, "7"}, {6, layerLinetype}}) +
                                 object("ENDTAB"));
}

Drawing read(const QByteArray &content) {
    QTemporaryDir dir;
    Drawing drawing;
    QString error;
    EXPECT_TRUE(DxfReader::read(write(dir, "t.dxf", content), drawing, error)) << error.toStdString();
    return drawing;
}

QByteArray line(const QByteArray &layer, Codes extra = {}) {
    QByteArray text = object("LINE", {{8, layer}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}});
    return text + pairs(extra);
}

const Linetype *linetypeOf(const Drawing &drawing, const Entity &entity) {
    int index = entity.linetype;
    if (index == LinetypeByLayer)
        index = drawing.layers()[entity.layer].linetype;
    return index >= 0 ? &drawing.linetypes()[index] : nullptr;
}

QImage render(const Drawing &drawing, double pixelsPerUnit) {
    QImage image(int(100 * pixelsPerUnit) + 40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawingPainter painter(drawing);
    QPainter device(&image);
    // World x 0..100 to pixels 20.. ; y 0 to the middle of row 20.
    const QTransform view(pixelsPerUnit, 0, 0, -pixelsPerUnit, 20, 20.5);
    painter.paint(device, view, QRectF(image.rect()), Qt::white);
    device.end();
    return image;
}

// Runs of ink along the pixel row the line lies on: each is a dash.
QVector<QPair<int, int>> inkRuns(const Drawing &drawing, double pixelsPerUnit) {
    const QImage image = render(drawing, pixelsPerUnit);
    QVector<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, 20)) > 160)
            continue;
        if (runs.isEmpty() || runs.last().second != x - 1)
            runs.append({x, x});
        else
            runs.last().second = x;
    }
    return runs;
}

} // namespace

TEST(Linetypes, ReadsTheTableTheLayersAndTheEntities) {
    const Drawing drawing =
        read(dxftext::drawing(line("HIDDEN") + line("0", {{6, "DOTS"}, {48, "0.5"}}) +
                                  line("HIDDEN", {{6, "CONTINUOUS"}}) + line("0", {{6, "SIGN"}}),
                              variable("$LTSCALE", 40, "2"), tables()));
    EXPECT_DOUBLE_EQ(drawing.header.linetypeScale, 2.0);
    const QVector<Entity> &model = drawing.blocks()[drawing.modelSpace()].entities;
    ASSERT_EQ(model.size(), 4);
    const Linetype *dashed = linetypeOf(drawing, model[0]);
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->name, "DASHED");
    EXPECT_EQ(dashed->pattern, (QVector<double>{10, -5}));
    EXPECT_DOUBLE_EQ(dashed->length, 15);
    const Linetype *dots = linetypeOf(drawing, model[1]);
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->pattern, (QVector<double>{0, -2}));
    EXPECT_DOUBLE_EQ(model[1].linetypeScale, 0.5);
    ASSERT_TRUE(linetypeOf(drawing, model[2]));
    EXPECT_TRUE(linetypeOf(drawing, model[2])->isSolid());
    const Linetype *sign = linetypeOf(drawing, model[3]);
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->complex);
    EXPECT_EQ(sign->pattern, (QVector<double>{4, -2}));
    EXPECT_EQ(drawing.notes.count("linetypes with text or shapes are drawn without them"), 1);
}

// A layer table ahead of the linetype table still finds its linetype.
TEST(Linetypes, LayerBeforeLinetypeTable) {
    const QByteArray layers = object("TABLE", {{2, "LAYER"}}) +
                              object("LAYER", {{2, "HIDDEN"}, {70, "0"}, {62, "7"}, {6, "dashed"}}) +
                              object("ENDTAB");
    const Drawing drawing =
        read(dxftext::drawing(line("HIDDEN"), {}, section("TABLES", layers + linetypeTable())));
    const Linetype *found = linetypeOf(drawing, drawing.blocks()[drawing.modelSpace()].entities[0]);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "DASHED");
}

// $LTSCALE, the entity's own scale and a block reference's scale all multiply the pattern.
TEST(Linetypes, ScalesThePatternByEveryFactor) {
    struct Case {
        double ltscale;
        double entityScale;
        double insertScale;
        QVector<double> expected;
    };
    const Case cases[] = {
        {1, 1, 0, {10, -5}},  {2, 1, 0, {20, -10}}, {1, 0.5, 0, {5, -2.5}},
        {2, 3, 0, {60, -30}}, {1, 1, 4, {40, -20}}, {0.5, 2, 3, {30, -15}},
    };
    for (const Case &c : cases) {
        Drawing drawing;
        Linetype dashed;
        dashed.name = "DASHED";
        dashed.pattern = {10, -5};
        dashed.length = 15;
        const int index = drawing.setLinetype(dashed);
        drawing.header.linetypeScale = c.ltscale;
        Entity entity;
        entity.points << QPointF(0, 0) << QPointF(1, 0);
        entity.linetype = index;
        entity.linetypeScale = c.entityScale;
        if (c.insertScale > 0) {
            drawing.block(drawing.useBlock("B")).entities << entity;
            Entity insert;
            insert.kind = EntityKind::Insert;
            insert.name = "B";
            insert.points << QPointF();
            insert.scale = QPointF(c.insertScale, c.insertScale);
            drawing.block(drawing.modelSpace()).entities << insert;
        } else {
            drawing.block(drawing.modelSpace()).entities << entity;
        }
        DisplayList list;
        list.build(drawing, 0);
        ASSERT_EQ(list.primitives().size(), 1);
        const int dash = list.primitives()[0].dash;
        ASSERT_GT(dash, 0);
        EXPECT_EQ(list.dashes()[dash - 1].pattern, c.expected) << c.ltscale << " " << c.entityScale;
    }
}

// A DASHED line drawn through the painter that export uses: the ink breaks where the gaps are.
TEST(Linetypes, DrawsTheGapsOfADashedLine) {
    struct Case {
        const char *ltscale;
        double pixelsPerUnit;
        int runs;
        int firstGap; // pixel where the first dash ends
    };
    const Case cases[] = {
        {"1", 2, 7, 20 + 20},    // dashes at 0, 15, ..., 90 over 100 units
        {"0.5", 2, 14, 20 + 10}, // half the pattern: 5 on, 2.5 off
        {"1", 4, 7, 20 + 40},    // zoomed in, the same dashes twice as long
    };
    for (const Case &c : cases) {
        const Drawing drawing =
            read(dxftext::drawing(line("HIDDEN"), variable("$LTSCALE", 40, c.ltscale), tables()));
        const QVector<QPair<int, int>> runs = inkRuns(drawing, c.pixelsPerUnit);
        ASSERT_EQ(runs.size(), c.runs) << c.ltscale << " at " << c.pixelsPerUnit;
        EXPECT_NEAR(runs.first().first, 20, 1);
        EXPECT_NEAR(runs.first().second, c.firstGap, 1);
        EXPECT_NEAR(runs.last().second, 20 + 100 * c.pixelsPerUnit, 1);
    }
    // The same line without a linetype is one run.
    const Drawing solid = read(dxftext::drawing(line("HIDDEN"), {}, tables("CONTINUOUS")));
    EXPECT_EQ(inkRuns(solid, 2).size(), 1);
}

// So many dashes on screen that they would read as a line: drawn solid.
TEST(Linetypes, DrawsTooDensePatternsSolid) {
    const Drawing drawing =
        read(dxftext::drawing(line("HIDDEN"), variable("$LTSCALE", 40, "0.001"), tables()));
    const QImage image = render(drawing, 2);
    // Thousands of slivers would leave a grey trace; a solid line is black all along.
    for (int x = 22; x < 218; ++x)
        ASSERT_LT(qGray(image.pixel(x, 20)), 40) << x;
}

// Without flag 128 a straight polyline restarts its pattern at each vertex and a curved one is cut
// into a stroke per segment; with it, the pattern runs through as one stroke.
TEST(Linetypes, PolylinesRestartOrRunOnByTheirFlag) {
    struct Case {
        bool runs;
        double bulge;
        int strokes;
        bool restart;
    };
    const Case cases[] = {{false, 0, 1, true}, {true, 0, 1, false}, {false, 0.5, 3, false}, {true, 0.5, 1, false}};
    for (const Case &c : cases) {
        Drawing drawing;
        Linetype dashed;
        dashed.name = "DASHED";
        dashed.pattern = {1, -1};
        dashed.length = 2;
        const int layer = drawing.useLayer("DASH");
        drawing.layer(layer).linetype = drawing.setLinetype(dashed);
        Entity polyline;
        polyline.kind = EntityKind::Polyline;
        polyline.points << QPointF(0, 0) << QPointF(10, 0) << QPointF(10, 10) << QPointF(0, 10);
        polyline.bulges = {0, c.bulge, 0, 0};
        polyline.patternRuns = c.runs;
        polyline.layer = layer;
        drawing.block(drawing.modelSpace()).entities << polyline;
        DisplayList list;
        list.build(drawing, 0);
        ASSERT_EQ(list.primitives().size(), c.strokes) << c.runs << " " << c.bulge;
        for (const Primitive &stroke : list.primitives()) {
            ASSERT_GT(stroke.dash, 0);
            EXPECT_EQ(list.dashes()[stroke.dash - 1].restart, c.restart) << c.runs << " " << c.bulge;
        }
    }
}

// A block's content on layer 0 takes the reference's layer, and with it that layer's linetype.
TEST(Linetypes, BlockContentOnLayerZeroTakesTheReferencesLinetype) {
    Drawing drawing;
    Linetype dashed;
    dashed.name = "DASHED";
    dashed.pattern = {1, -1};
    dashed.length = 2;
    const int layer = drawing.useLayer("DASH");
    drawing.layer(layer).linetype = drawing.setLinetype(dashed);
    Entity line;
    line.points << QPointF(0, 0) << QPointF(5, 0);
    drawing.block(drawing.useBlock("B")).entities << line;
    Entity insert;
    insert.kind = EntityKind::Insert;
    insert.name = "B";
    insert.points << QPointF();
    insert.layer = layer;
    drawing.block(drawing.modelSpace()).entities << insert << line;
    DisplayList list;
    list.build(drawing, 0);
    ASSERT_EQ(list.primitives().size(), 2);
    EXPECT_GT(list.primitives()[0].dash, 0);
    EXPECT_EQ(list.primitives()[1].dash, 0); // the same line in model space, on layer 0
}
