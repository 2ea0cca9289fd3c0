/*
 * Tests DxfReader by writing small DXF texts built with dxftext to temporary files and checking
 * the Drawing it fills in. The cases cover one entity of each kind, layers and their states,
 * header variables, blocks, layouts and viewports, text decoding by code page and escape, and
 * damaged or oversized input. readText is the common path. It writes the file, reads it, and fails
 * the test on any read error unless the caller asks for the message instead. Most checks look at
 * the model space block through model().
 */
#include "io/dxfreader.h"
#include "dxfdocumentreader.h"
#include "dxftext.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace dxftext;

namespace {

// Writes content as t.dxf in a fresh temporary directory and reads it into a new Drawing. Without
// an error pointer any failure fails the test; with one, the message is handed back (empty on
// success) and the caller judges it. The directory is removed on return, after the reading is
// done.
Drawing readText(const QByteArray &content, QString *error = nullptr) {
    QTemporaryDir dir;
    Drawing drawing;
    QString problem;
    const bool ok = DxfReader::read(write(dir, "t.dxf", content), drawing, problem);
    EXPECT_TRUE(ok || error) << problem.toStdString();
    if (error)
        *error = ok ? QString() : problem;
    return drawing;
}

// The reference points into the given drawing, so the drawing must live as long as the reference
// is used.
const QVector<Entity> &model(const Drawing &drawing) {
    return drawing.blocks()[drawing.modelSpace()].entities;
}

} // namespace

TEST(DxfReader, ReadsEachEntityFamily) {
    const struct {
        const char *name;
        QByteArray entity;
        EntityKind kind;
        // Called only after the row has been read as exactly one model entity of the expected
        // kind.
        std::function<void(const Entity &)> check;
    } table[] = {
        {"line", object("LINE", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}), EntityKind::Line,
         [](const Entity &e) {
             EXPECT_EQ(e.points, QPolygonF(QVector<QPointF>{{1, 2}, {3, 4}}));
         }},
        {"circle", object("CIRCLE", {{10, "5"}, {20, "6"}, {40, "2"}}), EntityKind::Circle,
         [](const Entity &e) {
             EXPECT_EQ(e.points.value(0), QPointF(5, 6));
             // Group 40 becomes the radius.
             EXPECT_EQ(e.radius, 2);
         }},
        {"arc", object("ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {50, "30"}, {51, "120"}}), EntityKind::Arc,
         [](const Entity &e) {
             // Arc angles from groups 50 and 51 are kept in degrees as written.
             EXPECT_EQ(e.start, 30);
             EXPECT_EQ(e.end, 120);
         }},
        {"mirrored arc", object("ARC", {{10, "2"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {230, "-1"}}),
         EntityKind::Arc,
         [](const Entity &e) {
             // Extrusion 230 = -1 mirrors the arc in x. The center (2, 0) becomes (-2, 0), and the
             // angles 0..90 become 180-90 = 90 to 180-0 = 180, so start and end trade places.
             EXPECT_EQ(e.points.value(0), QPointF(-2, 0));
             EXPECT_EQ(e.start, 90);
             EXPECT_EQ(e.end, 180);
         }},
        {"ellipse",
         object("ELLIPSE", {{10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "3"}}),
         EntityKind::Ellipse,
         [](const Entity &e) {
             // points[1] holds the major axis end from 11/21, radius the axis ratio from 40, and
             // end the end parameter from 42.
             EXPECT_EQ(e.points.value(1), QPointF(4, 0));
             EXPECT_EQ(e.radius, 0.5);
             EXPECT_EQ(e.end, 3);
         }},
        {"lwpolyline",
         object("LWPOLYLINE", {{90, "3"},
                               {70, "1"},
                               {10, "0"},
                               {20, "0"},
                               {42, "1"},
                               {10, "2"},
                               {20, "0"},
                               {10, "2"},
                               {20, "2"}}),
         EntityKind::Polyline,
         [](const Entity &e) {
             // The bulge in group 42 belongs to the vertex before it; vertices without one get 0.
             // Flag 70 = 1 closes the polyline.
             EXPECT_EQ(e.points, QPolygonF(QVector<QPointF>{{0, 0}, {2, 0}, {2, 2}}));
             EXPECT_EQ(e.bulges, QVector<double>({1, 0, 0}));
             EXPECT_TRUE(e.closed);
         }},
        {"polyline",
         object("POLYLINE", {{66, "1"}, {70, "0"}}) + object("VERTEX", {{10, "1"}, {20, "1"}, {42, "-0.5"}}) +
             object("VERTEX", {{10, "3"}, {20, "1"}}) + object("SEQEND"),
         EntityKind::Polyline,
         [](const Entity &e) {
             // VERTEX objects after a POLYLINE with 66 = 1 supply its points up to SEQEND, and the
             // whole sequence becomes a single entity.
             EXPECT_EQ(e.points, QPolygonF(QVector<QPointF>{{1, 1}, {3, 1}}));
             EXPECT_EQ(e.bulges.value(0), -0.5);
             EXPECT_FALSE(e.closed);
         }},
        {"spline",
         object("SPLINE", {{70, "8"},
                           {71, "2"},
                           {72, "6"},
                           {73, "3"},
                           {74, "0"},
                           {40, "0"},
                           {40, "0"},
                           {40, "0"},
                           {40, "1"},
                           {40, "1"},
                           {40, "1"},
                           {10, "0"},
                           {20, "0"},
                           {10, "1"},
                           {20, "2"},
                           {10, "2"},
                           {20, "0"}}),
         EntityKind::Spline,
         [](const Entity &e) {
             // Control points come from the 10/20 pairs, knots from the 40 groups and degree from
             // 71. Here the counts 72 = 6 and 73 = 3 agree with what follows.
             EXPECT_EQ(e.points.size(), 3);
             EXPECT_EQ(e.knots.size(), 6);
             EXPECT_EQ(e.degree, 2);
         }},
        {"point", object("POINT", {{10, "7"}, {20, "8"}}), EntityKind::Point,
         [](const Entity &e) {
             EXPECT_EQ(e.points, QPolygonF(QVector<QPointF>{{7, 8}}));
         }},
        {"solid",
         object("SOLID",
                {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}}),
         EntityKind::Solid,
         [](const Entity &e) {
             // The file gives the corners as 10 = (0,0), 11 = (1,0), 12 = (0,1) and 13 = (1,1).
             // The third and fourth are swapped on reading, so the points walk around the square.
             EXPECT_EQ(e.points, QPolygonF(QVector<QPointF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
         }},
        {"trace",
         object("TRACE",
                {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}}),
         EntityKind::Solid, [](const Entity &e) { EXPECT_TRUE(e.filled); }},
        {"solid hatch",
         object("HATCH", {{2, "SOLID"},
                          {70, "1"},
                          {71, "0"},
                          {91, "1"},
                          {92, "2"},
                          {72, "0"},
                          {73, "1"},
                          {93, "3"},
                          {10, "0"},
                          {20, "0"},
                          {10, "4"},
                          {20, "0"},
                          {10, "4"},
                          {20, "4"},
                          {97, "0"},
                          {75, "0"},
                          {76, "1"},
                          {98, "0"}}),
         EntityKind::Hatch,
         [](const Entity &e) {
             // The pattern name SOLID with 70 = 1 marks the fill. The boundary is one polyline
             // loop (92 = 2) of three vertices whose bounding box spans (0,0) to (4,4).
             EXPECT_TRUE(e.filled);
             ASSERT_EQ(e.loops.size(), 1);
             EXPECT_EQ(e.loops[0].boundingRect(), QRectF(0, 0, 4, 4));
         }},
        {"pattern hatch with edges",
         object("HATCH",
                {{2, "ANSI31"}, {70, "0"}, {71, "0"}, {91, "1"}, {92, "1"}, {93, "2"}, {72, "1"}, {10, "0"},
                 {20, "0"},     {11, "2"}, {21, "0"}, {72, "2"}, {10, "1"}, {20, "0"}, {40, "1"}, {50, "0"},
                 {51, "180"},   {73, "1"}, {97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}}),
         EntityKind::Hatch,
         [](const Entity &e) {
             // The boundary is built from edges (92 = 1): a line from (0,0) to (2,0), then an arc
             // centered at (1,0) with radius 1 from 0 to 180 degrees, flattened into the loop. The
             // arc's top at y = 1 makes the loop height 1. The pattern name lands in name.
             EXPECT_FALSE(e.filled);
             EXPECT_EQ(e.name, "ANSI31");
             ASSERT_EQ(e.loops.size(), 1);
             EXPECT_NEAR(e.loops[0].boundingRect().height(), 1.0, 1e-9) << "the arc edge rises to y = 1";
         }},
        {"text",
         object("TEXT",
                {{10, "1"}, {20, "1"}, {11, "5"}, {21, "1"}, {40, "2"}, {1, "Hello"}, {50, "30"}, {72, "1"}}),
         EntityKind::Text,
         [](const Entity &e) {
             // Group 1 gives the text, 40 the height, 50 the rotation and 72 = 1 the horizontal
             // alignment. With that alignment, points[1] holds the 11/21 point.
             EXPECT_EQ(e.text, "Hello");
             EXPECT_EQ(e.height, 2);
             EXPECT_NEAR(e.rotation, 30, 1e-9);
             EXPECT_EQ(e.halign, 1);
             EXPECT_EQ(e.points.value(1), QPointF(5, 1));
         }},
        {"mtext",
         object("MTEXT", {{10, "0"},
                          {20, "9"},
                          {40, "3"},
                          {71, "5"},
                          {50, "90"},
                          {3, "{\\fArial;Fir"},
                          {1, "st}\\PSecond"}}),
         EntityKind::MText,
         [](const Entity &e) {
             // The group 3 chunk is joined before the group 1 tail. The font switch spanning both
             // is therefore still stripped, and \P becomes a line break. Attachment 71 = 5 maps to
             // halign 1 and valign 2.
             EXPECT_EQ(e.text, "First\nSecond");
             EXPECT_EQ(e.rotation, 90);
             EXPECT_EQ(e.halign, 1);
             EXPECT_EQ(e.valign, 2);
         }},
        {"insert", object("INSERT", {{2, "DOOR"}, {10, "3"}, {20, "4"}, {41, "2"}, {42, "0.5"}, {50, "90"}}),
         EntityKind::Insert,
         [](const Entity &e) {
             // Groups 41 and 42, the x and y scale, are kept together as one point.
             EXPECT_EQ(e.name, "DOOR");
             EXPECT_EQ(e.scale, QPointF(2, 0.5));
             EXPECT_EQ(e.rotation, 90);
         }},
        {"dimension", object("DIMENSION", {{2, "*D1"}, {70, "32"}, {10, "0"}, {20, "0"}, {1, "12"}}),
         EntityKind::Dimension, [](const Entity &e) { EXPECT_EQ(e.name, "*D1"); }},
    };
    // Each row is wrapped in a whole drawing and must yield exactly one model entity, so a
    // POLYLINE with its VERTEX and SEQEND objects counts once.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const Drawing drawing = readText(dxftext::drawing(row.entity));
        ASSERT_EQ(model(drawing).size(), 1);
        EXPECT_EQ(model(drawing)[0].kind, row.kind);
        row.check(model(drawing)[0]);
    }
}

TEST(DxfReader, KeepsVisibleAttributesOfAReference) {
    const Drawing drawing = readText(dxftext::drawing(
        object("INSERT", {{2, "TAG"}, {66, "1"}, {10, "0"}, {20, "0"}}) +
        object("ATTRIB", {{10, "1"}, {20, "1"}, {40, "1"}, {1, "A-101"}, {2, "ROOM"}, {70, "0"}}) +
        object("ATTRIB", {{10, "1"}, {20, "2"}, {40, "1"}, {1, "secret"}, {2, "HIDDEN"}, {70, "1"}}) +
        object("SEQEND")));
    // The attribute with flag 70 = 1 is dropped. The model holds the insert and one attribute,
    // named by its ROOM tag and holding the A-101 value.
    ASSERT_EQ(model(drawing).size(), 2);
    EXPECT_EQ(model(drawing)[1].kind, EntityKind::Attribute);
    EXPECT_EQ(model(drawing)[1].name, "ROOM");
    EXPECT_EQ(model(drawing)[1].text, "A-101");
}

TEST(DxfReader, ReadsLayersWithTheirStates) {
    const Drawing drawing = readText(dxftext::drawing(
        object("LINE", {{8, "Walls"}, {62, "3"}, {370, "50"}, {11, "1"}}) +
            object("LINE", {{8, "Undeclared"}, {420, "16711935"}, {11, "1"}}),
        QByteArray(),
        layers(layer("Walls", 1) + layer("Hidden", -5) + layer("Frozen", 4, 1) +
               object("LAYER", {{2, "True"}, {70, "4"}, {62, "7"}, {420, "65280"}, {370, "100"}}))));
    // Layer "0" exists without being declared. A negative color such as -5 turns its layer off but
    // is kept as 5, and flag 1 freezes. A layer only named by an entity (Undeclared) is created
    // with color 7.
    const struct {
        const char *name;
        int color;
        bool on, frozen;
    } expected[] = {{"0", 7, true, false},     {"Walls", 1, true, false}, {"Hidden", 5, false, false},
                    {"Frozen", 4, true, true}, {"True", 7, true, false},  {"Undeclared", 7, true, false}};
    for (const auto &row : expected) {
        const int index = drawing.findLayer(row.name);
        ASSERT_GE(index, 0) << row.name;
        const Layer &layer = drawing.layers()[index];
        EXPECT_EQ(layer.color, row.color) << row.name;
        EXPECT_EQ(layer.on, row.on) << row.name;
        EXPECT_EQ(layer.frozen, row.frozen) << row.name;
    }
    // findLayer matches "TRUE" to the layer declared as "True", so lookup ignores case. Its 420
    // value 65280 is 0x00ff00, and flag 70 = 4 locks it.
    const Layer &trueColor = drawing.layers()[drawing.findLayer("TRUE")];
    EXPECT_EQ(trueColor.trueColor, 0x00ff00);
    EXPECT_EQ(trueColor.lineWeight, 100);
    EXPECT_TRUE(trueColor.locked);
    // The first line keeps its own color from 62 and lineweight from 370, and refers to the Walls
    // layer by index.
    const Entity &line = model(drawing)[0];
    EXPECT_EQ(line.layer, drawing.findLayer("Walls"));
    EXPECT_EQ(line.color, 3);
    EXPECT_EQ(line.lineWeight, 50);
    // A line with only a true color (420 = 16711935 = 0xff00ff) keeps color ColorByLayer.
    EXPECT_EQ(model(drawing)[1].trueColor, 0xff00ff);
    EXPECT_EQ(model(drawing)[1].color, ColorByLayer);
}

TEST(DxfReader, ReadsHeaderBlocksAndLayouts) {
    // The first LAYOUT holds two group 1 values; only the one after the AcDbLayout marker is its
    // name, and the 330 there points at block record 1F. Group 71 sets the tab order. The checks
    // below expect Model, Sheet A, Sheet B even though the file lists B, A, Model.
    const QByteArray objects = section(
        "OBJECTS",
        object("LAYOUT", {{5, "30"},
                          {100, "AcDbPlotSettings"},
                          {1, "Page setup"},
                          {330, "1A"},
                          {100, "AcDbLayout"},
                          {1, "Sheet B"},
                          {71, "2"},
                          {330, "1F"}}) +
            object("LAYOUT", {{5, "31"}, {100, "AcDbLayout"}, {1, "Sheet A"}, {71, "1"}, {330, "1E"}}) +
            object("LAYOUT", {{5, "32"}, {100, "AcDbLayout"}, {1, "Model"}, {71, "0"}, {330, "1D"}}));
    // Block records map the handles 1D, 1E and 1F to block names, which lets the layouts' 330
    // links be resolved.
    const QByteArray records =
        section("TABLES", object("TABLE", {{2, "BLOCK_RECORD"}}) +
                              object("BLOCK_RECORD", {{5, "1D"}, {2, "*Model_Space"}}) +
                              object("BLOCK_RECORD", {{5, "1E"}, {2, "*Paper_Space"}}) +
                              object("BLOCK_RECORD", {{5, "1F"}, {2, "*Paper_Space0"}}) + object("ENDTAB"));
    // The first viewport has id 69 = 1, which makes it the sheet's own. The second is a window
    // centered at (100,80), 200 by 100 in size, with view center (7,8) and view height 50.
    const QByteArray viewports =
        object("VIEWPORT",
               {{67, "1"}, {10, "5"}, {20, "5"}, {40, "10"}, {41, "10"}, {68, "1"}, {69, "1"}, {45, "5"}}) +
        object("VIEWPORT", {{67, "1"},
                            {8, "Frames"},
                            {10, "100"},
                            {20, "80"},
                            {40, "200"},
                            {41, "100"},
                            {68, "1"},
                            {69, "2"},
                            {12, "7"},
                            {22, "8"},
                            {45, "50"}});
    // With 67 = 1 the LINE goes to paper space, while the INSERT stays in model space. The DOOR
    // block is given base point (2, 3).
    const Drawing drawing = readText(dxftext::drawing(
        object("LINE", {{67, "1"}, {11, "1"}}) + object("INSERT", {{2, "Door"}, {10, "5"}, {20, "5"}}) +
            viewports,
        variable("$EXTMIN", 10, "-1") + pairs({{20, "-2"}}) + variable("$EXTMAX", 10, "30") +
            pairs({{20, "40"}}) + variable("$INSUNITS", 70, "4") + variable("$DWGCODEPAGE", 3, "ANSI_1252"),
        records,
        block("*Paper_Space0", object("CIRCLE", {{40, "1"}})) +
            block("DOOR", object("LINE", {{11, "1"}}) + object("ARC", {{40, "1"}, {51, "90"}}), 2, 3),
        objects));
    // $EXTMIN and $EXTMAX each take their y from the 20 pair that follows their 10 value.
    EXPECT_EQ(drawing.header.extents, QRectF(QPointF(-1, -2), QPointF(30, 40)));
    EXPECT_EQ(drawing.header.units, 4);
    EXPECT_EQ(drawing.header.codePage, "ANSI_1252");
    // AC1015 comes from the $ACADVER that dxftext::drawing always writes.
    EXPECT_EQ(drawing.header.version, "AC1015");
    const int door = drawing.findBlock("door");
    ASSERT_GE(door, 0) << "block names ignore case";
    EXPECT_EQ(drawing.blocks()[door].base, QPointF(2, 3));
    EXPECT_EQ(drawing.blocks()[door].entities.size(), 2);
    EXPECT_EQ(model(drawing).size(), 1);
    const QVector<Entity> &paper = drawing.blocks()[drawing.paperSpace()].entities;
    ASSERT_EQ(paper.size(), 2) << "the sheet's own viewport (id 1) is no window onto the model";
    EXPECT_EQ(paper[1].kind, EntityKind::Viewport);
    // A viewport's points are its center and its view center. scale holds its width and height,
    // and height holds the view height from 45.
    EXPECT_EQ(paper[1].points, QPolygonF(QVector<QPointF>{{100, 80}, {7, 8}}));
    EXPECT_EQ(paper[1].scale, QPointF(200, 100));
    EXPECT_EQ(paper[1].height, 50);
    EXPECT_EQ(drawing.layers()[paper[1].layer].name, "Frames");
    ASSERT_EQ(drawing.layouts().size(), 3);
    EXPECT_EQ(drawing.layouts()[0].name, "Model");
    EXPECT_EQ(drawing.layouts()[1].name, "Sheet A");
    // Sheet A links to record 1E, named *Paper_Space, which is the drawing's paper space block.
    EXPECT_EQ(drawing.layouts()[1].block, drawing.paperSpace());
    EXPECT_EQ(drawing.layouts()[2].name, "Sheet B");
    EXPECT_EQ(drawing.layouts()[2].block, drawing.findBlock("*Paper_Space0"));
}

TEST(DxfReader, WithoutLayoutObjectsPaperSpaceThatHoldsSomethingIsALayout) {
    // Model space alone gives one layout. A single entity with 67 = 1 puts something in paper
    // space and adds a second layout named Layout1.
    const Drawing empty = readText(dxftext::drawing(object("LINE", {{11, "1"}})));
    EXPECT_EQ(empty.layouts().size(), 1);
    const Drawing paper = readText(dxftext::drawing(object("LINE", {{67, "1"}, {11, "1"}})));
    ASSERT_EQ(paper.layouts().size(), 2);
    EXPECT_EQ(paper.layouts()[1].name, "Layout1");
}

TEST(DxfReader, DecodesTheDrawingsCodePageAndEscapes) {
    const QByteArray gbk = QByteArray::fromHex("d6d0cec4"); // 中文 in GBK
    const struct {
        const char *version;
        const char *codePage;
        QByteArray text;
        QString expected;
    } table[] = {
        {"AC1009", "ANSI_936", gbk, QStringLiteral("中文")},
        {"AC1015", "ANSI_936", gbk + " %%d", QStringLiteral("中文 °")},
        {"AC1015", "ANSI_1252", "\\U+4E2D\\U+6587 %%c10", QStringLiteral("中文 Ø10")},
        {"AC1015", "ANSI_1252", "caf\xe9", QStringLiteral("café")},
        {"AC1015", "ANSI_1251", "\xcc\xe8\xf0", QStringLiteral("Мир")},
        {"AC1024", "ANSI_936", QStringLiteral("中文").toUtf8(), QStringLiteral("中文")},
        {"AC1015", "ANSI_1252", "\\M+5D6D0", QStringLiteral("中")},
    };
    // The AC1009 and AC1015 rows are decoded with $DWGCODEPAGE. The AC1024 row holds UTF-8 and
    // reads correctly even though it names ANSI_936. The %%d, %%c and \U+ escapes become
    // characters in the rows that use them.
    for (const auto &row : table) {
        SCOPED_TRACE(row.version + std::string(" ") + row.codePage);
        const Drawing drawing = readText(
            dxftext::drawing(object("TEXT", {{1, row.text}}), variable("$ACADVER", 1, row.version) +
                                                                  variable("$DWGCODEPAGE", 3, row.codePage)));
        ASSERT_EQ(model(drawing).size(), 1);
        EXPECT_EQ(model(drawing)[0].text, row.expected);
    }
    // Layer names go through the same code page decoding as texts.
    const Drawing named =
        readText(dxftext::drawing(object("LINE", {{8, gbk}}), variable("$DWGCODEPAGE", 3, "ANSI_936")));
    EXPECT_EQ(named.layers().value(model(named).value(0).layer).name, QStringLiteral("中文"));
}

TEST(DxfReader, DamagedInputGivesAClearMessageOrWhatCouldBeRead) {
    const QByteArray valid = dxftext::drawing(object("LINE", {{11, "1"}}) + object("CIRCLE", {{40, "1"}}));
    // entities is checked only for rows that must open.
    const struct {
        const char *name;
        QByteArray content;
        const char *error; // nullptr: opens
        int entities;
    } table[] = {
        {"empty", "", "not a DXF drawing", 0},
        {"prose", "Dear reader,\nthis is no drawing.\n", "not a DXF drawing", 0},
        {"binary", QByteArray("0\nSECTION\n\0\0\x01\x02", 14), "line 3: binary data", 0},
        {"binary DXF cut short", "AutoCAD Binary DXF\r\n\x1a", "not a DXF drawing", 0},
        {"DWG named .dxf", "AC1032\0\0\0", "this is a DWG drawing", 0},
        {"garbage group code", valid.left(valid.indexOf("0\nCIRCLE")) + "oops\nCIRCLE\n",
         "should hold a group code but holds \"oops\"", 0},
        // Announced counts are not trusted: what follows is read, nothing is allocated ahead.
        {"huge vertex count",
         dxftext::drawing(
             object("LWPOLYLINE", {{90, "2000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}})),
         nullptr, 1},
        {"huge knot count", dxftext::drawing(object("SPLINE", {{72, "4"}, {73, "99999999999"}})), nullptr, 0},
        {"truncated", valid.left(valid.indexOf("CIRCLE") + 10), nullptr, 1},
        {"truncated mid pair", valid.left(valid.indexOf("CIRCLE") - 1), nullptr, 1},
        {"negative counts",
         dxftext::drawing(object("LWPOLYLINE", {{90, "-5"}, {42, "1"}, {10, "1"}}) +
                          object("SPLINE", {{72, "-1"}, {40, "1"}, {73, "-3"}, {10, "1"}})),
         nullptr, 0},
        {"wild numbers",
         dxftext::drawing(object("LINE", {{10, "nan"}, {20, "1e400"}, {11, "-inf"}, {21, "x"}}) +
                          object("CIRCLE", {{40, "-1"}}) + object("ARC", {{40, "1e308"}})),
         nullptr, 2},
        {"long line",
         dxftext::drawing(object("TEXT", {{1, QByteArray(3000, 'x')}, {40, "1"}}) + object("POINT")), nullptr,
         2},
        {"vertices without polyline", dxftext::drawing(object("VERTEX", {{10, "1"}}) + object("SEQEND")),
         nullptr, 0},
    };
    // Rows that open must do so without a message, even when cut short or holding counts far
    // larger than what follows.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        QString error;
        const Drawing drawing = readText(row.content, &error);
        if (row.error) {
            EXPECT_TRUE(error.contains(row.error)) << error.toStdString();
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(model(drawing).size(), row.entities);
    }
    QString error;
    // valid is cut 10 bytes after the start of "CIRCLE", just after the group code 40 and before
    // its value. The LINE is kept, and the notes say the file ends before its end marker.
    const Drawing truncated = readText(valid.left(valid.indexOf("CIRCLE") + 10), &error);
    EXPECT_TRUE(truncated.notes.join(' ').contains("ends before its end marker"));
}

TEST(DxfReader, ReadsLargeDrawingsInPartsWithoutLosingOrder) {
    QByteArray entities;
    // Enough lines that the document reader splits the file into parts.
    const int count = int(DxfDocumentReader::partMinimum / 16000) * 1000;
    // count is a multiple of 1000, so a polyline is added at i = 0, 1000, ... exactly count / 1000
    // times. With count = 3000 the model must hold 3003 entities.
    for (int i = 0; i < count; ++i) {
        // Only the very last line uses LastOnly, so that layer is first met at the end of the
        // file.
        const QByteArray layer = i == count - 1 ? "LastOnly" : "L" + QByteArray::number(i % 3);
        entities +=
            object("LINE", {{8, layer}, {10, QByteArray::number(i)}, {11, QByteArray::number(i + 1)}});
        if (i % 1000 == 0)
            entities += object("POLYLINE", {{70, "0"}}) + object("VERTEX", {{10, "0"}}) +
                        object("VERTEX", {{10, QByteArray::number(i)}}) + object("SEQEND");
    }
    // Only L2 is declared, with color 5; L0, L1 and LastOnly are known only from entities.
    const Drawing drawing = readText(dxftext::drawing(entities, QByteArray(), layers(layer("L2", 5))));
    ASSERT_EQ(model(drawing).size(), count + count / 1000);
    double last = -1;
    // The lines were written with x = 0, 1, 2, ..., so each must be one more than the one before,
    // which shows that entities from different parts stay in file order. Polylines are skipped.
    for (const Entity &entity : model(drawing)) {
        if (entity.kind != EntityKind::Line)
            continue;
        EXPECT_EQ(entity.points[0].x(), last + 1);
        last = entity.points[0].x();
    }
    EXPECT_EQ(drawing.layers()[model(drawing).last().layer].name, "LastOnly");
    // Index 2 is the second line (i = 1, layer L1): index 0 is the first line and index 1 the
    // polyline written after it.
    EXPECT_EQ(drawing.layers()[model(drawing)[2].layer].name, "L1");
    EXPECT_EQ(drawing.layers()[drawing.findLayer("L2")].color, 5);
}

TEST(DxfReader, RefusesWhatItCannotOpen) {
    QTemporaryDir dir;
    const struct {
        QString path;
        QString error;
    } table[] = {
        {dir.filePath("none.dxf"), "File not found: " + dir.filePath("none.dxf")},
        {write(dir, "plan.DWG", "AC1032"), dir.filePath("plan.DWG") + ": not a DXF drawing"},
        {write(dir, "notes.txt", "x"), dir.filePath("notes.txt") + ": not a DXF drawing"},
        {dir.path(), "Not a drawing file: " + dir.path()},
    };
    // Each failure must give the exact message: a missing path, a file that is not DXF whatever
    // its extension, or a directory.
    for (const auto &row : table) {
        Drawing drawing;
        QString error;
        EXPECT_FALSE(DxfReader::read(row.path, drawing, error));
        EXPECT_EQ(error, row.error);
    }
    Drawing drawing;
    QString error;
    // The extension check ignores case, so upper.DXF opens.
    EXPECT_TRUE(DxfReader::read(write(dir, "upper.DXF", dxftext::drawing(object("LINE"))), drawing, error))
        << error.toStdString();
    EXPECT_EQ(model(drawing).size(), 1);
}

TEST(DxfReader, AHatchArcEdgeFollowsItsDirectionFlag) {
    // Without group 73 an arc edge runs counter-clockwise; a former reader left the flag undefined.
    const auto hatch = [](std::initializer_list<std::pair<int, QByteArray>> flag) {
        // One SOLID hatch whose single edge loop is a quarter arc of radius 1 around the origin,
        // from 0 to 90 degrees. flag appends the optional group 73 after the edge.
        QByteArray edges = pairs({{2, "SOLID"},
                                  {70, "1"},
                                  {71, "0"},
                                  {91, "1"},
                                  {92, "1"},
                                  {93, "1"},
                                  {72, "2"},
                                  {10, "0"},
                                  {20, "0"},
                                  {40, "1"},
                                  {50, "0"},
                                  {51, "90"}});
        edges += pairs(flag);
        edges += pairs({{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
        return object("HATCH") + edges;
    };
    const struct {
        const char *name;
        QByteArray entity;
        QRectF bounds; // of the flattened quarter arc
    } cases[] = {
        {"counter-clockwise", hatch({{73, "1"}}), QRectF(0, 0, 1, 1)},
        {"clockwise", hatch({{73, "0"}}), QRectF(0, -1, 1, 1)},
    };
    // Counter-clockwise, the quarter arc stays within y 0..1. Clockwise, its angles run the other
    // way and it lies within y -1..0, so top and bottom tell the direction apart.
    for (const auto &c : cases) {
        const Drawing read = readText(drawing(c.entity));
        ASSERT_EQ(model(read).size(), 1) << c.name;
        ASSERT_EQ(model(read)[0].loops.size(), 1) << c.name;
        const QRectF bounds = model(read)[0].loops[0].boundingRect();
        EXPECT_NEAR(bounds.top(), c.bounds.top(), 1e-6) << c.name;
        EXPECT_NEAR(bounds.bottom(), c.bounds.bottom(), 1e-6) << c.name;
    }
    // With no 73 group the hatch must still be read as one entity; its direction is not checked
    // here.
    EXPECT_EQ(model(readText(drawing(hatch({})))).size(), 1) << "no flag";
}
