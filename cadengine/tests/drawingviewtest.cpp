/*
 * Drives DrawingView and its canvas as a shown widget with synthetic mouse, wheel and key events,
 * then checks coordinates and grabbed pixels. The fixture writes a small DXF, reads it into a
 * Drawing and shows a 600 by 500 view of it. The canvas's toPixel and toWorld convert between
 * drawing units and pixels, so every check is stated in drawing coordinates. The last tests go
 * through CadEditorWidget and its XML command engine to load files, switch layouts and read
 * replies, events and the command history.
 */
#include "ui/drawingview.h"
#include "dxftext.h"
#include "io/dxfreader.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingviewcanvas.h"
#include "ui/layerpanel.h"
#include "ui/layoutbar.h"
#include "ui/statusline.h"
#include "xmlwalk.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace cadengine;
using namespace dxftext;

namespace {

// An entity of the given type with the codes in style, then four corners under codes 10-13 and
// 20-23: (x, y), (x + side, y), (x, y + side), (x + side, y + side).
QByteArray square(const QByteArray &type, double x, double y, double side, Codes style) {
    const auto n = [](double v) { return QByteArray::number(v); };
    return object(type, style) + pairs({{10, n(x)},
                                        {20, n(y)},
                                        {11, n(x + side)},
                                        {21, n(y)},
                                        {12, n(x)},
                                        {22, n(y + side)},
                                        {13, n(x + side)},
                                        {23, n(y + side)}});
}

// A 100 x 100 frame with a red square top left (layer Red), a blue hatch bottom
// right, a green block reference top right, a circle bottom left and yellow text.
QByteArray testDrawing() {
    // A closed four-point polyline with no colour or layer codes: the frame from (0,0) to
    // (100,100).
    const QByteArray frame = object("LWPOLYLINE", {{90, "4"},
                                                   {70, "1"},
                                                   {10, "0"},
                                                   {20, "0"},
                                                   {10, "100"},
                                                   {20, "0"},
                                                   {10, "100"},
                                                   {20, "100"},
                                                   {10, "0"},
                                                   {20, "100"}});
    const QByteArray hatch = object(
        "HATCH", {{8, "Blue"}, {62, "5"},  {2, "SOLID"}, {70, "1"},  {91, "1"},  {92, "2"},  {72, "0"},
                  {73, "1"},   {93, "4"},  {10, "60"},   {20, "10"}, {10, "90"}, {20, "10"}, {10, "90"},
                  {20, "40"},  {10, "60"}, {20, "40"},   {97, "0"},  {75, "0"},  {76, "1"},  {98, "0"}});
    // The reference has colour 3, scale 1.5 and a 45-degree turn at (75,75). The last two entities
    // carry code 67 = 1, which puts them in paper space. One is a sheet line from (0,0) to
    // (420,297). The other is a viewport centred at (210,148.5), 200 square, looking at model
    // (50,50) with a view height of 100, so each model unit fills 2 paper units.
    const QByteArray entities =
        frame + square("SOLID", 10, 60, 30, {{8, "Red"}}) + hatch +
        object("INSERT",
               {{2, "MARK"}, {62, "3"}, {10, "75"}, {20, "75"}, {41, "1.5"}, {42, "1.5"}, {50, "45"}}) +
        object("CIRCLE", {{10, "25"}, {20, "25"}, {40, "10"}}) +
        object("TEXT", {{8, "Text"}, {62, "2"}, {10, "5"}, {20, "45"}, {40, "8"}, {1, "CAD"}}) +
        object("LINE", {{67, "1"}, {10, "0"}, {20, "0"}, {11, "420"}, {21, "297"}}) +
        object("VIEWPORT", {{67, "1"},
                            {10, "210"},
                            {20, "148.5"},
                            {40, "200"},
                            {41, "200"},
                            {68, "1"},
                            {69, "2"},
                            {12, "50"},
                            {22, "50"},
                            {45, "100"}});
    // The status line shows $INSUNITS 4 as mm, and MARK's square has colour 0, which the drawing
    // test expects to take the reference's green.
    return drawing(entities, variable("$INSUNITS", 70, "4"), layers(layer("Red", 1) + layer("Blue", 4)),
                   block("MARK", square("SOLID", -5, -5, 10, {{62, "0"}})));
}

// Owns the temporary directory for as long as the view lives, and shows the view at 600 by 500 so
// the canvas has a size before any pixel is checked.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<DrawingView> view;

    explicit Fixture(const QByteArray &content = testDrawing()) {
        Drawing drawing;
        QString error;
        const QString path = write(dir, "test.dxf", content);
        EXPECT_TRUE(DxfReader::read(path, drawing, error)) << error.toStdString();
        view = std::make_unique<DrawingView>(path, std::move(drawing));
        view->resize(600, 500);
        view->show();
    }
    DrawingViewCanvas *canvas() const { return view->canvas(); }
    QImage image() const { return canvas()->grab().toImage(); }
    // Colour of the pixel under a drawing point, rounded to the nearest pixel.
    QColor at(const QImage &image, QPointF world) const {
        return image.pixelColor(canvas()->toPixel(world).toPoint());
    }
};

// Delivers a mouse event straight to the widget rather than through the event queue, with the
// global position mapped from the local one.
void send(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press, a move to the midpoint, a move to the end, then release, so the widget sees a drag in
// steps with the button held throughout.
void drag(QWidget *widget, QPointF from, QPointF to, Qt::MouseButton button) {
    send(widget, QEvent::MouseButtonPress, from, button, button);
    send(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(widget, QEvent::MouseMove, to, Qt::NoButton, button);
    send(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void expectNear(QPointF actual, QPointF expected, double tolerance) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(DrawingView, ZoomExtentsFitsTheDrawingOnOpen) {
    Fixture f;
    const QRectF canvas = f.canvas()->rect();
    const QPointF low = f.canvas()->toPixel({0, 0});
    const QPointF high = f.canvas()->toPixel({100, 100});
    EXPECT_LT(high.y(), low.y()) << "drawing y grows upwards";
    const QRectF shown = QRectF(low, high).normalized();
    EXPECT_TRUE(canvas.contains(shown)) << "everything is in view";
    // The drawing is 100 units square, so with y flipped its pixel box must fit inside the canvas
    // and cover more than 85% of its height.
    EXPECT_GT(shown.height(), 0.85 * canvas.height()) << "and fills the view";
    expectNear(shown.center(), canvas.center(), 1.0);

    f.view->zoomIn();
    // One zoomIn multiplies the scale, pixels per drawing unit, by 1.25; zoomExtents then returns
    // to the fitted scale whatever zooming came before.
    EXPECT_NEAR(f.canvas()->scale(), 1.25 * shown.height() / 100, 1e-6);
    f.view->zoomOut();
    f.view->zoomOut();
    f.view->zoomExtents();
    EXPECT_NEAR(f.canvas()->scale(), shown.height() / 100, 1e-6);
    expectNear(f.canvas()->toPixel({50, 50}), canvas.center(), 1e-6);
}

TEST(DrawingView, WheelZoomKeepsThePointUnderTheCursor) {
    Fixture f;
    const QPointF cursor(130, 90);
    const QPointF before = f.canvas()->toWorld(cursor);
    const double scale = f.canvas()->scale();
    // 120 is one wheel notch in Qt, so these are one notch, two notches and three the other way,
    // netting zero. After each step the world point under the cursor must stay put.
    for (const int delta : {120, 240, -360}) {
        QWheelEvent wheel(cursor, f.canvas()->mapToGlobal(cursor.toPoint()), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.canvas(), &wheel);
        expectNear(f.canvas()->toWorld(cursor), before, 1e-9);
    }
    EXPECT_NEAR(f.canvas()->scale(), scale, 1e-9) << "three notches in, three out";
}

TEST(DrawingView, PansByMiddleDragSpaceDragOrPanMode) {
    Fixture f;
    const QPointF from(200, 200), to(260, 170);
    const struct {
        const char *how;
        Qt::MouseButton button;
        bool space, panMode, pans;
    } table[] = {{"middle", Qt::MiddleButton, false, false, true},
                 {"space and left", Qt::LeftButton, true, false, true},
                 {"pan mode", Qt::LeftButton, false, true, true},
                 {"plain left", Qt::LeftButton, false, false, false}};
    // Each row sets pan mode, optionally holds space, and drags from (200,200) to (260,170). The
    // grabbed world point must then sit under the cursor if the view panned, and still at the
    // start if it did not.
    for (const auto &row : table) {
        SCOPED_TRACE(row.how);
        f.view->setPanMode(row.panMode);
        if (row.space) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(f.canvas(), &press);
        }
        const QPointF grabbed = f.canvas()->toWorld(from);
        drag(f.canvas(), from, to, row.button);
        expectNear(f.canvas()->toPixel(grabbed), row.pans ? to : from, 1e-9);
        if (row.space) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(f.canvas(), &release);
        }
    }
    // The last row turned pan mode off, and the action's checked state must follow it.
    EXPECT_FALSE(f.view->panAction()->isChecked());
}

TEST(DrawingView, DrawsEachEntityWhereAndHowTheDrawingSays) {
    Fixture f;
    f.view->setBackground(Qt::black);
    const QImage image = f.image();
    // Worked for the block: MARK's 10-unit square scaled by 1.5 is 15 wide, so turned 45 degrees
    // its top corner sits 7.5·√2 ≈ 10.6 above (75,75), and 1.5 below that is still inside. The
    // point (82,82) lies along a side's direction, 7·√2 ≈ 9.9 from the centre, beyond the half
    // side of 7.5, so it is outside.
    const struct {
        const char *what;
        QPointF world;
        QColor color;
    } table[] = {
        {"red solid top left", {25, 75}, Qt::red},
        {"blue hatch bottom right", {75, 25}, Qt::blue},
        {"green block reference by block colour", {75, 75}, Qt::green},
        {"the block turned 45 degrees: near its corner", {75, 75 + 7.5 * 1.41 - 1.5}, Qt::green},
        {"nothing inside the circle", {25, 25}, Qt::black},
        {"nothing outside the block's turned corner", {75 + 7, 75 + 7}, Qt::black},
    };
    for (const auto &row : table)
        EXPECT_EQ(f.at(image, row.world), row.color) << row.what;
    // Counts near-yellow and near-white pixels over the whole image, since text and thin lines are
    // hard to hit at one exact pixel.
    int yellow = 0, white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    }
    EXPECT_GT(yellow, 20) << "the yellow text";
    EXPECT_GT(white, 500) << "the frame and circle in the foreground colour";

    f.view->setBackground(Qt::white);
    const QImage light = f.image();
    // Samples five pixels across the frame's bottom edge at (50,0), so the line is found even a
    // row or two off.
    const QPoint edge = f.canvas()->toPixel({50, 0}).toPoint();
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        darkest = qMin(darkest, light.pixelColor(edge + QPoint(0, dy)).lightness());
    EXPECT_LT(darkest, 60) << "colour 7 turns dark on a light background";
}

TEST(DrawingView, CurvesStayTrueZoomedFarIn) {
    Fixture f;
    for (const double factor : {1e3, 1e7}) {
        SCOPED_TRACE(factor);
        f.view->zoomExtents();
        // Zooms by 1e3 and 1e7 about the circle's rightmost point, (25 + 10, 25), so that point
        // stays in view. The outline must still pass there, with nothing 8 pixels to either side.
        f.canvas()->zoomAt(f.canvas()->toPixel({35, 25}), factor); // the circle's rightmost point
        const QImage image = f.image();
        const QPoint edge = f.canvas()->toPixel({35, 25}).toPoint();
        EXPECT_GT(image.pixelColor(edge).lightness(), 100) << "the circle passes here";
        EXPECT_EQ(image.pixelColor(edge - QPoint(8, 0)), Qt::black) << "inside it, nothing";
        EXPECT_EQ(image.pixelColor(edge + QPoint(8, 0)), Qt::black) << "outside it, nothing";
    }
}

TEST(DrawingView, LayerPanelHidesAndShowsLayers) {
    Fixture f;
    const int red = f.view->drawing().findLayer("Red");
    EXPECT_EQ(f.at(f.image(), {25, 75}), Qt::red);
    f.view->toggleLayers();
    EXPECT_TRUE(f.view->layerPanel()->isVisible());
    QList<QTreeWidgetItem *> items = f.view->layerPanel()->findItems("Red", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // Unchecking the Red item hides the layer on the canvas with no further call, and the red
    // square's pixel turns to the black background.
    items[0]->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(f.canvas()->isLayerShown(red));
    EXPECT_EQ(f.at(f.image(), {25, 75}), Qt::black);
    EXPECT_EQ(f.at(f.image(), {75, 25}), Qt::blue) << "other layers stay";
    items[0]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.at(f.image(), {25, 75}), Qt::red);
}

TEST(DrawingView, StatusLineFollowsTheCursor) {
    Fixture f;
    const QPointF pixel = f.canvas()->toPixel({12.5, 40});
    send(f.canvas(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    // Coordinates to four decimals, then the unit taken from $INSUNITS.
    EXPECT_EQ(f.view->statusLine()->text(), "X 12.5000  Y 40.0000  mm");
}

TEST(DrawingView, OffersTheSlotsTheRibbonBindsTo) {
    Fixture f;
    // Looks the slots up by signature in the meta-object, so a renamed slot or a changed argument
    // type fails here.
    for (const char *slot : {"zoomExtents()", "zoomIn()", "zoomOut()", "setPanMode(bool)", "togglePanMode()",
                             "showLayers(bool)", "toggleLayers()"})
        EXPECT_GE(f.view->metaObject()->indexOfMethod(slot), 0) << slot;
    f.view->togglePanMode();
    EXPECT_TRUE(f.canvas()->panMode());
}

TEST(DrawingView, LayoutTabsSwitchAndAnnounceTheSwitch) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    editor.resize(900, 700);
    editor.show();
    const QString path = write(dir, "sheets.dxf", testDrawing());
    // Wraps a body in the versioned root element the engine is sent, passes it to the editor's
    // engine and returns the reply text.
    const auto request = [&](const QString &body) {
        std::u16string reply;
        editor.engine().command(
            (QStringLiteral("<cadsofttools version=\"2.0\">") + body + "</cadsofttools>").toStdU16String(),
            reply);
        return QString::fromStdU16String(reply);
    };
    request(QStringLiteral("<load file=\"%1\"/>").arg(path));
    request("<signtoevent Event=\"OnLayoutBeforeChange\" Enabled=\"True\"/>");
    DrawingView *view = editor.tabs()->currentView();
    ASSERT_TRUE(view);
    LayoutBar *bar = view->layoutBar();
    // Two tabs: model space and Layout1.
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), "Layout1");
    // OnProcess is spied only after loading and subscribing, so it counts the tab click alone.
    QSignalSpy spy(&editor, SIGNAL(OnProcess(QString)));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(spy.count(), 1);
    // The event's second level names the instruction, and its third names the layout and the file.
    const auto event = xmlwalk::parse(spy.at(0).at(0).toString());
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 2), "Instruction"), "OnLayoutBeforeChange");
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 3), "name"), "Layout1");
    EXPECT_EQ(xmlwalk::attribute(xmlwalk::descend(*event, 3), "file"), path);
    EXPECT_EQ(view->layout(), 1);
    // The bounds equal the sheet line from (0,0) to (420,297), which also encloses the viewport's
    // frame. The red square's centre (25,75) maps through the viewport to 210 + (25 - 50)·2 = 160
    // and 148.5 + (75 - 50)·2 = 198.5.
    EXPECT_EQ(view->canvas()->displayList().bounds(), QRectF(0, 0, 420, 297)) << "paper space is shown";
    const QImage sheet = view->canvas()->grab().toImage();
    EXPECT_EQ(sheet.pixelColor(view->canvas()->toPixel({160, 198.5}).toPoint()), Qt::red)
        << "the red square of model space, seen through the viewport at twice its size";

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(spy.count(), 1) << "the current layout again is no switch";
}

TEST(DrawingView, OpenRefusesDamagedDrawingsAndReportsPartialOnes) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    // Returns the name of the reply's first child element, such as error or load, or an empty
    // string if the reply does not parse.
    const auto load = [&](const QString &path) {
        std::u16string reply;
        editor.engine().command(
            QStringLiteral("<cadsofttools version=\"2.0\"><load file=\"%1\"/></cadsofttools>")
                .arg(path)
                .toStdU16String(),
            reply);
        const auto document = xmlwalk::parse(QString::fromStdU16String(reply));
        return document ? QString::fromUtf8(xmlwalk::descend(*document, 1)->Name()) : QString();
    };
    // A group code line reading oops where a number is expected.
    const QByteArray damaged = "0\nSECTION\n2\nENTITIES\n0\nLINE\noops\n1\n";
    EXPECT_EQ(load(write(dir, "huge.dxf", damaged)), "error");
    EXPECT_EQ(load(write(dir, "prose.dxf", "no drawing here\n")), "error");
    // Neither refused file opens a tab.
    EXPECT_EQ(editor.tabs()->count(), 0);
    const QString history = editor.commandLine()->history();
    EXPECT_TRUE(history.contains("huge.dxf: damaged DXF")) << history.toStdString();
    EXPECT_TRUE(history.contains("prose.dxf: not a DXF drawing")) << history.toStdString();

    const QByteArray whole = testDrawing();
    // The drawing cut just before its first CIRCLE still loads, and a note about the missing end
    // marker goes into the history.
    EXPECT_EQ(load(write(dir, "cut.dxf", whole.left(whole.indexOf("CIRCLE")))), "load");
    EXPECT_EQ(editor.tabs()->count(), 1);
    EXPECT_TRUE(editor.commandLine()->history().contains("cut.dxf: the file ends before its end marker"));
}
