/*
 * Draws every ribbon icon in code on a 32-unit square canvas, using a shared set of colours and a
 * few helper shapes such as the sheet, lens, cube and arrow heads. drawings() maps each Href
 * number to one drawing function. RibbonIcons::icon looks the number up, renders that drawing into
 * transparent 16 and 32 pixel pixmaps by scaling the painter, and puts both into one QIcon. An
 * Href with no entry gets a blank sheet.
 */
#include "ui/ribbonicons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace cadengine {

namespace {

// Every icon is drawn on a 32 x 32 grid and scaled.
using Drawing = std::function<void(QPainter &)>;

const QColor ink(64, 64, 64);
const QColor blue(47, 111, 181);
const QColor yellow(232, 184, 74);
const QColor red(200, 55, 55);
const QColor green(58, 154, 72);

// Round caps and joins soften line ends and corners. The width is in canvas units, so a stroke
// comes out half as thick at 16 pixels as at 32.
QPen pen(const QColor &color, qreal width = 2) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a page with its top-right corner folded. The outline cuts that corner 6 units in from each
// side, and the polyline draws the crease. The default rect fills most of the canvas; callers pass
// smaller ones to place or stack pages.
void sheet(QPainter &p, const QRectF &r = QRectF(6, 3, 20, 26)) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawPolyline(
        QPolygonF({{r.right() - 6, r.top()}, {r.right() - 6, r.top() + 6}, {r.right(), r.top() + 6}}));
}

// The handle is drawn before the glass, so the filled circle covers its inner end. Marks meant to
// sit inside the lens are centred near (13, 13).
void lens(QPainter &p) {
    p.setPen(pen(ink, 3));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(pen(ink, 2));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void floppy(QPainter &p) {
    p.setPen(pen(blue.darker(130), 1.5));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRectF(8, 18, 16, 10));
}

void printer(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 10));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));
}

// Draws two 4-unit strokes leading back from tip, for an arrow pointing along (dx, dy). With (1,
// 0) they run to tip + (-4, 4) and tip + (-4, -4), a head pointing right. A direction longer than
// 1 makes a longer head.
void arrowHead(QPainter &p, QPointF tip, qreal dx, qreal dy) {
    p.drawPolyline(QPolygonF({tip + QPointF(-dy * 4 - dx * 4, dx * 4 - dy * 4), tip,
                              tip + QPointF(dy * 4 - dx * 4, -dx * 4 - dy * 4)}));
}

// back mirrors the curve: undo starts at (8, 12) and curls right and down to (24, 24), while redo
// starts at (24, 12). The head sits at the start point and points up and outward.
void turnArrow(QPainter &p, bool back) {
    p.setPen(pen(blue, 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(back ? 8 : 24, 12);
    path.cubicTo(back ? 16 : 16, 4, back ? 30 : 2, 8, back ? 24 : 8, 24);
    p.drawPath(path);
    arrowHead(p, QPointF(back ? 8 : 24, 12), back ? -0.7 : 0.7, -0.7);
}

// Draws three faces that meet at (16, 16), each with its own brush, so callers shade or recolour
// the cube only through the colours they pass.
void cube(QPainter &p, const QColor &top, const QColor &left, const QColor &right) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(top);
    p.drawPolygon(QPolygonF({{16, 4}, {28, 10}, {16, 16}, {4, 10}}));
    p.setBrush(left);
    p.drawPolygon(QPolygonF({{4, 10}, {16, 16}, {16, 29}, {4, 23}}));
    p.setBrush(right);
    p.drawPolygon(QPolygonF({{28, 10}, {16, 16}, {16, 29}, {28, 23}}));
}

void cross(QPainter &p, QPointF c, qreal r) {
    p.setPen(pen(red, 3));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// The horizontal bar is always drawn; vertical adds the upright to make a plus. Both are centred
// on (13, 13), the lens's centre.
void plus(QPainter &p, bool vertical) {
    p.setPen(pen(ink, 2.5));
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    if (vertical)
        p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void pages(QPainter &p) {
    sheet(p, QRectF(10, 2, 17, 21));
    sheet(p, QRectF(5, 8, 17, 21));
}

void newDrawing(QPainter &p) {
    sheet(p);
    p.setPen(pen(green, 3));
    p.drawLine(16, 11, 16, 21);
    p.drawLine(11, 16, 21, 16);
}

void openDrawing(QPainter &p) {
    p.setPen(pen(yellow.darker(140), 1.5));
    p.setBrush(yellow.darker(110));
    p.drawPolygon(QPolygonF({{3, 7}, {12, 7}, {15, 10}, {27, 10}, {27, 26}, {3, 26}}));
    p.setBrush(yellow);
    p.drawPolygon(QPolygonF({{3, 26}, {8, 14}, {30, 14}, {27, 26}}));
}

void saveAs(QPainter &p) {
    floppy(p);
    p.setPen(pen(red, 3));
    p.drawLine(18, 28, 29, 17);
}

void closeDrawing(QPainter &p) {
    sheet(p);
    cross(p, QPointF(20, 21), 5);
}

void zoomExtents(QPainter &p) {
    lens(p);
    p.setPen(pen(blue, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, 10, 10));
}

void zoomIn(QPainter &p) {
    lens(p);
    plus(p, true);
}

void zoomOut(QPainter &p) {
    lens(p);
    plus(p, false);
}

void pan(QPainter &p) {
    p.setPen(pen(ink, 2.5));
    // Draws two full-length axes, then a head at each of the four ends, each with a unit direction
    // as arrowHead expects.
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    arrowHead(p, {16, 4}, 0, -1);
    arrowHead(p, {16, 28}, 0, 1);
    arrowHead(p, {4, 16}, -1, 0);
    arrowHead(p, {28, 16}, 1, 0);
}

void zoomWindow(QPainter &p) {
    lens(p);
    p.setPen(QPen(blue, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 8, 12, 10));
}

void layers(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    const QColor colours[] = {blue, green, yellow};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // For i = 0 the diamond is centred at y 22 and for i = 2 at y 8, so each later diamond
        // sits 7 units higher and overlaps the one below it.
        const qreal y = 22 - i * 7;
        p.drawPolygon(QPolygonF({{16, y - 6}, {29, y}, {16, y + 6}, {3, y}}));
    }
}

void commandLine(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 2, 2);
    p.setPen(pen(Qt::white, 2));
    p.drawPolyline(QPolygonF({{8, 12}, {12, 16}, {8, 20}}));
    p.drawLine(14, 21, 22, 21);
}

void background(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({{4, 4}, {28, 4}, {4, 28}}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{28, 4}, {28, 28}, {4, 28}}));
}

void selectEntities(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{9, 3}, {9, 25}, {14, 20}, {18, 29}, {22, 27}, {18, 19}, {25, 19}}));
}

void erase(QPainter &p) {
    cross(p, QPointF(16, 16), 10);
}

void undo(QPainter &p) {
    turnArrow(p, true);
}

void redo(QPainter &p) {
    turnArrow(p, false);
}

void paste(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(10, 3, 10, 5));
    sheet(p, QRectF(13, 12, 15, 18));
}

void drawLine(QPainter &p) {
    p.setPen(pen(blue, 2.5));
    p.drawLine(6, 26, 26, 6);
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 23, 6, 6));
    p.drawRect(QRectF(23, 3, 6, 6));
}

void circle(QPainter &p) {
    p.setPen(pen(blue, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(pen(ink, 2));
    p.drawPoint(QPointF(16, 16));
}

void arc(QPainter &p) {
    p.setPen(pen(blue, 2.5));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the
    // circle inside the 24-unit square.
    p.drawArc(QRectF(4, 8, 24, 24), 0, 180 * 16);
}

void batch(QPainter &p) {
    pages(p);
    p.setPen(pen(green, 3));
    p.drawLine(12, 20, 24, 20);
    arrowHead(p, {26, 20}, 1, 0);
}

void batchPrint(QPainter &p) {
    printer(p);
    p.setPen(pen(green, 2));
    p.drawLine(12, 24, 20, 24);
}

void pageToCad(QPainter &p) {
    sheet(p, QRectF(2, 3, 15, 20));
    p.setPen(pen(blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(23, 22), 6, 6);
    p.drawLine(17, 28, 29, 16);
}

void measure(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(yellow);
    p.drawPolygon(QPolygonF({{3, 21}, {21, 3}, {29, 11}, {11, 29}}));
    // Draws five ticks; for i = 1 the tick runs from (6, 18) to (9, 21), and each later tick is
    // shifted 3 units right and 3 units up.
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(3 + i * 3, 21 - i * 3), QPointF(6 + i * 3, 24 - i * 3));
}

void orbit(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(QColor(200, 220, 245));
    p.drawEllipse(QPointF(16, 16), 8, 8);
    p.setPen(pen(green, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 14, 6);
}

void visualStyles(QPainter &p) {
    cube(p, QColor(230, 230, 230), QColor(150, 170, 200), blue);
}

void sections(QPainter &p) {
    cube(p, Qt::white, Qt::white, Qt::white);
    p.setPen(pen(red, 2));
    p.drawLine(4, 18, 28, 18);
}

void blocks(QPainter &p) {
    cube(p, yellow.lighter(120), yellow, yellow.darker(120));
}

void textStyles(QPainter &p) {
    // The pixel size is in canvas units and the painter is scaled, so the letter takes the same
    // share of the icon at both sizes.
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
}

void dimensions(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.drawLine(4, 8, 4, 26);
    p.drawLine(28, 8, 28, 26);
    p.setPen(pen(blue, 2));
    p.drawLine(5, 20, 27, 20);
    arrowHead(p, {5, 20}, -1, 0);
    arrowHead(p, {27, 20}, 1, 0);
}

void references(QPainter &p) {
    p.setPen(pen(ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 11, 16, 10), 5, 5);
    p.setPen(pen(blue, 3));
    p.drawRoundedRect(QRectF(13, 11, 16, 10), 5, 5);
}

void raster(QPainter &p) {
    p.setPen(pen(ink, 1.5));
    p.setBrush(QColor(200, 225, 250));
    p.drawRect(QRectF(3, 5, 26, 22));
    p.setBrush(green);
    p.drawPolygon(QPolygonF({{3, 27}, {12, 14}, {19, 22}, {23, 18}, {29, 27}}));
    p.setBrush(yellow);
    p.drawEllipse(QPointF(22, 11), 3, 3);
}

// Built once on the first call and shared after that. Keys are Href numbers and need not be
// contiguous; a number missing from the table falls back to the blank sheet in RibbonIcons::icon.
const QHash<int, Drawing> &drawings() {
    static const QHash<int, Drawing> all = {
        {1, newDrawing},   {2, openDrawing},  {3, floppy},       {4, saveAs},        {5, printer},
        {6, closeDrawing}, {10, zoomExtents}, {11, zoomIn},      {12, zoomOut},      {13, pan},
        {14, zoomWindow},  {20, layers},      {21, commandLine}, {22, background},   {30, selectEntities},
        {32, erase},       {33, undo},        {34, redo},        {35, pages},        {36, paste},
        {37, drawLine},    {38, circle},      {39, arc},         {40, batch},        {41, batchPrint},
        {42, pageToCad},   {50, measure},     {51, orbit},       {52, visualStyles}, {53, sections},
        {60, blocks},      {61, textStyles},  {62, dimensions},  {63, references},   {64, raster},
    };
    return all;
}

// The scale maps the 32-unit canvas onto side pixels, so at 16 pixels each unit is half a pixel.
// The transparent fill lets the background show wherever the drawing leaves the pixmap unpainted.
QPixmap render(const Drawing &drawing, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    drawing(painter);
    return pixmap;
}

} // namespace

QIcon RibbonIcons::icon(int href) {
    // value() returns the fallback lambda for an unknown Href, so every number yields an icon.
    const Drawing drawing = drawings().value(href, [](QPainter &p) { sheet(p); });
    QIcon icon;
    // Storing both sizes means a 16 or 32 pixel request gets a pixmap drawn at that size rather
    // than a resized one.
    for (int side : {16, 32})
        icon.addPixmap(render(drawing, side));
    return icon;
}

} // namespace cadengine
