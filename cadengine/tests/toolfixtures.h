/*
 * Shared helpers that build DXF text for test drawings, write and read files, pick apart PDF
 * output and compare two Drawing models. line and square produce entity records on top of
 * dxftext's object and pairs. lines and everyKind wrap those records with dxftext's drawing, and
 * everyKind also passes it a header variable, a layer table and blocks. The PDF helpers search raw
 * bytes rather than parse objects, and the comparisons match layers and blocks by name and
 * entities by position, within fixed tolerances. Everything is inline, so several test files can
 * include this header.
 */
#pragma once

// Drawings and checks shared by the tests of conversion, printing and editing.

#include "document/drawing.h"
#include "dxftext.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace toolfixtures {

using namespace dxftext;

// Seventeen significant digits in 'g' form let a double read back as the same value, so
// coordinates survive the trip through DXF text; 0.1 comes out as 0.10000000000000001.
inline QByteArray n(double value) {
    return QByteArray::number(value, 'g', 17);
}

// Group codes 10/20 carry the start point and 11/21 the end point; style codes such as layer or
// color go to object ahead of them.
inline QByteArray line(double x1, double y1, double x2, double y2, Codes style = {}) {
    return object("LINE", style) + pairs({{10, n(x1)}, {20, n(y1)}, {11, n(x2)}, {21, n(y2)}});
}

// Writes the four corners in the order DXF uses for SOLID. For example, x = y = -2 with side 4
// gives (-2,-2), (2,-2), (-2,2), (2,2), with the last two being the top-left and top-right
// corners.
inline QByteArray square(const QByteArray &type, double x, double y, double side, Codes style = {}) {
    return object(type, style) + pairs({{10, n(x)},
                                        {20, n(y)},
                                        {11, n(x + side)},
                                        {21, n(y)},
                                        {12, n(x)},
                                        {22, n(y + side)},
                                        {13, n(x + side)},
                                        {23, n(y + side)}});
}

// Lines only, count of them side by side: small and quick to convert.
inline QByteArray lines(int count) {
    // Line i runs from (10i,0) to (10i+5,40), so three lines start at x 0, 10 and 20 and never
    // touch.
    QByteArray entities;
    for (int i = 0; i < count; ++i)
        entities += line(i * 10, 0, i * 10 + 5, 40);
    return drawing(entities);
}

// Every kind of entity the model holds, on layers of every state, with a
// block, attributes, a dimension, a paper-space layout and text beyond ASCII.
inline QByteArray everyKind() {
    // One LAYER is written by hand instead of through layer so it can also set a true color (420)
    // and a line weight (370); the circle below uses its name, True.
    const QByteArray layerTable =
        layers(layer("Red", 1) + layer("Off", -3) + layer("Frozen", 5, 1) + layer("Locked", 6, 4) +
               object("LAYER", {{2, "True"}, {70, "0"}, {62, "2"}, {420, "1193046"}, {370, "50"}}) +
               layer("Ebene-\\U+00C4", 4));
    // MARK holds a solid with color 0, which DXF reads as by block, and a circle. *D1 holds the
    // two lines the DIMENSION entity names.
    const QByteArray blocks =
        block("MARK",
              square("SOLID", -2, -2, 4, {{62, "0"}}) + object("CIRCLE", {{10, "0"}, {20, "0"}, {40, "3"}}),
              1, 1) +
        block("*D1", line(0, -5, 30, -5) + line(0, -5, 0, -2));
    // A solid-filled hatch whose single polyline boundary has four vertices, the rectangle from
    // (60,10) to (90,40).
    const QByteArray hatchSolid = object(
        "HATCH", {{8, "Red"}, {62, "5"},  {2, "SOLID"}, {70, "1"},  {91, "1"},  {92, "2"},  {72, "0"},
                  {73, "1"},  {93, "4"},  {10, "60"},   {20, "10"}, {10, "90"}, {20, "10"}, {10, "90"},
                  {20, "40"}, {10, "60"}, {20, "40"},   {97, "0"},  {75, "0"},  {76, "1"},  {98, "0"}});
    // A pattern hatch, ANSI31, whose boundary is three line edges (edge type 72 = 1) forming the
    // triangle (0,60), (20,60), (10,80).
    const QByteArray hatchPattern = object(
        "HATCH", {{2, "ANSI31"}, {70, "0"},  {91, "1"},  {92, "1"},  {93, "3"},  {72, "1"},  {10, "0"},
                  {20, "60"},    {11, "20"}, {21, "60"}, {72, "1"},  {10, "20"}, {20, "60"}, {11, "10"},
                  {21, "80"},    {72, "1"},  {10, "10"}, {20, "80"}, {11, "0"},  {21, "60"}, {97, "0"},
                  {75, "0"},     {76, "1"},  {52, "0"},  {41, "1"},  {77, "0"},  {78, "0"},  {98, "0"}});
    // The entities cover layer by name, color 0, true color and line weight; a closed polyline
    // with a bulge on a layer that is off; a spline given by knots and control points and one
    // given by fit points; rotated and aligned text; an insert with an attribute closed by SEQEND;
    // an array insert; and, marked with code 67, a line and a viewport in paper space.
    const QByteArray entities =
        line(0, 0, 100, 50, {{8, "Red"}}) + line(0, 50, 100, 0, {{8, "Ebene-\\U+00C4"}, {62, "0"}}) +
        object("CIRCLE", {{8, "True"}, {62, "3"}, {10, "50"}, {20, "25"}, {40, "10"}}) +
        object("ARC", {{10, "20"}, {20, "20"}, {40, "5"}, {50, "30"}, {51, "200"}, {370, "35"}}) +
        object("ELLIPSE",
               {{10, "70"}, {20, "30"}, {11, "10"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "3.14159"}}) +
        object("LWPOLYLINE", {{8, "Off"},
                              {420, "16711680"},
                              {90, "3"},
                              {70, "1"},
                              {10, "0"},
                              {20, "90"},
                              {42, "0.5"},
                              {10, "20"},
                              {20, "90"},
                              {10, "20"},
                              {20, "100"}}) +
        object("SPLINE",
               {{70, "8"},  {71, "3"},  {72, "8"},   {73, "4"},  {74, "0"},  {40, "0"},  {40, "0"},
                {40, "0"},  {40, "0"},  {40, "1"},   {40, "1"},  {40, "1"},  {40, "1"},  {10, "30"},
                {20, "90"}, {10, "40"}, {20, "100"}, {10, "50"}, {20, "80"}, {10, "60"}, {20, "90"}}) +
        object("SPLINE", {{70, "8"},
                          {71, "3"},
                          {72, "0"},
                          {73, "0"},
                          {74, "3"},
                          {11, "70"},
                          {21, "90"},
                          {11, "80"},
                          {21, "100"},
                          {11, "90"},
                          {21, "90"}}) +
        object("POINT", {{10, "5"}, {20, "5"}}) + square("SOLID", 10, 60, 10, {{8, "Frozen"}}) + hatchSolid +
        hatchPattern +
        object("TEXT", {{8, "Locked"},
                        {10, "5"},
                        {20, "45"},
                        {11, "15"},
                        {21, "47"},
                        {40, "8"},
                        {50, "30"},
                        {72, "1"},
                        {73, "2"},
                        {1, "Gr\\U+00F6\\U+00DFe \\U+76F4\\U+5F84 50%%%"}}) +
        object("MTEXT", {{10, "40"}, {20, "70"}, {40, "3"}, {71, "5"}, {50, "15"}, {1, "two\\Plines {x}"}}) +
        object("INSERT",
               {{66, "1"}, {2, "MARK"}, {10, "75"}, {20, "75"}, {41, "1.5"}, {42, "2"}, {50, "45"}}) +
        object("ATTRIB", {{10, "76"}, {20, "70"}, {40, "2"}, {1, "7"}, {2, "NO"}, {70, "0"}}) +
        object("SEQEND") +
        object("INSERT", {{2, "MARK"}, {10, "0"}, {20, "120"}, {70, "2"}, {71, "3"}, {44, "10"}, {45, "5"}}) +
        object("DIMENSION", {{2, "*D1"}, {10, "0"}, {20, "0"}, {70, "0"}}) +
        line(0, 0, 420, 297, {{67, "1"}}) +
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
    // Sets $INSUNITS in the header and hands the layer table and the blocks to drawing along with
    // the entities.
    return drawing(entities, variable("$INSUNITS", 70, "4"), layerTable, blocks);
}

// Returns the full path written, or an empty string when the file cannot be opened, so callers can
// test the result before use.
inline QString write(const QString &folder, const QString &name, const QByteArray &content) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

// What is left of a folder's files: no half-written temporary file may be among them.
inline QStringList filesIn(const QString &folder) {
    // QDir::Hidden lists dot-files too, so a hidden temporary file cannot escape the check, and
    // sorting by name keeps the list stable for comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A path that cannot be opened gives an empty array rather than an error.
inline QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The content streams of a PDF, unpacked.
inline QByteArray pdfContent(const QByteArray &pdf) {
    // Walks from each stream keyword to the next endstream and appends the bytes between them,
    // unpacked where possible.
    QByteArray content;
    int at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        // Seven is the length of stream plus its newline, so begin points at the first data byte.
        const int begin = at + 7;
        const int end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray packed = pdf.mid(begin, end - begin);
        // qUncompress expects a four-byte big-endian size before the data; 20 times the packed
        // size plus 1024 supplies it, giving 3024 for 100 packed bytes.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(packed.size() * 20 + 1024), sized.data());
        const QByteArray unpacked = qUncompress(sized + packed);
        // When unpacking yields nothing, the raw bytes are kept, so uncompressed streams are still
        // searched.
        content += unpacked.isEmpty() ? packed : unpacked;
        at = end;
    }
    return content;
}

// Page sizes in points, from the PDF's MediaBox entries.
inline QList<QSizeF> pdfPages(const QByteArray &pdf) {
    QList<QSizeF> pages;
    const QByteArray key = "/MediaBox [";
    // Each search restarts one byte after the last match, so every MediaBox entry is visited.
    for (int at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const int end = pdf.indexOf(']', at);
        const QList<QByteArray> numbers =
            pdf.mid(at + key.size(), end - at - key.size()).simplified().split(' ');
        if (numbers.size() == 4)
            pages << QSizeF(numbers[2].toDouble(), numbers[3].toDouble());
    }
    return pages;
}

// Path segments drawn in a PDF: a line to ("l") is one.
inline int pdfSegments(const QByteArray &pdf) {
    // Only a space, l and a newline in that order count, so an l operator written any other way is
    // not seen.
    return pdfContent(pdf).count(" l\n");
}

// Points match when each coordinate lies within 1e-6.
inline void expectNear(QPointF a, QPointF b, const std::string &what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-6) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-6) << what;
}

inline void expectNear(const QPolygonF &a, const QPolygonF &b, const std::string &what) {
    // An ASSERT inside a void helper returns from the helper only, so a size mismatch skips the
    // point loop while the calling test goes on.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int i = 0; i < a.size(); ++i)
        expectNear(a[i], b[i], what + " point " + std::to_string(i));
}

// Plain value lists such as bulges, knots and weights use the tighter 1e-9.
inline void expectNear(const QVector<double> &a, const QVector<double> &b, const std::string &what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << what;
}

// Layers are compared by name, not index, because each drawing numbers its own layer table; kind
// is cast to int so a mismatch prints as a number.
inline void expectSameEntity(const cadengine::Drawing &a, const cadengine::Entity &x,
                             const cadengine::Drawing &b, const cadengine::Entity &y,
                             const std::string &what) {
    EXPECT_EQ(int(x.kind), int(y.kind)) << what;
    EXPECT_EQ(a.layers()[x.layer].name, b.layers()[y.layer].name) << what;
    EXPECT_EQ(x.color, y.color) << what;
    EXPECT_EQ(x.trueColor, y.trueColor) << what;
    EXPECT_EQ(x.lineWeight, y.lineWeight) << what;
    EXPECT_EQ(x.closed, y.closed) << what;
    EXPECT_EQ(x.filled, y.filled) << what;
    EXPECT_EQ(x.halign, y.halign) << what;
    EXPECT_EQ(x.valign, y.valign) << what;
    expectNear(x.points, y.points, what + " points");
    expectNear(x.bulges, y.bulges, what + " bulges");
    expectNear(x.knots, y.knots, what + " knots");
    expectNear(x.weights, y.weights, what + " weights");
    ASSERT_EQ(x.loops.size(), y.loops.size()) << what;
    for (int i = 0; i < x.loops.size(); ++i)
        expectNear(x.loops[i], y.loops[i], what + " loop");
    // The scalar fields go through one loop of pairs, each held to 1e-9.
    for (const auto &pair :
         {std::make_pair(x.radius, y.radius), std::make_pair(x.start, y.start), std::make_pair(x.end, y.end),
          std::make_pair(x.height, y.height), std::make_pair(x.rotation, y.rotation),
          std::make_pair(x.widthFactor, y.widthFactor)})
        EXPECT_NEAR(pair.first, pair.second, 1e-9) << what;
    expectNear(x.scale, y.scale, what + " scale");
    expectNear(x.spacing, y.spacing, what + " spacing");
    EXPECT_EQ(x.columns, y.columns) << what;
    EXPECT_EQ(x.rows, y.rows) << what;
    EXPECT_EQ(x.text, y.text) << what;
    EXPECT_EQ(x.name, y.name) << what;
}

// The same model: header units, layers, blocks with their entities, and layouts.
inline void expectSameDrawing(const cadengine::Drawing &a, const cadengine::Drawing &b) {
    // Layer tables must have the same size, but layers are matched by name, so their order may
    // differ. Each block of a is found in b by name, and its entities are compared in order.
    // Layouts are compared by position, with each layout's block matched by name.
    EXPECT_EQ(a.header.units, b.header.units);
    ASSERT_EQ(a.layers().size(), b.layers().size());
    for (const cadengine::Layer &layer : a.layers()) {
        // A negative index means b has no layer of that name, and the check ends the helper there.
        const int other = b.findLayer(layer.name);
        ASSERT_GE(other, 0) << layer.name.toStdString();
        const cadengine::Layer &copy = b.layers()[other];
        EXPECT_EQ(layer.color, copy.color) << layer.name.toStdString();
        EXPECT_EQ(layer.trueColor, copy.trueColor) << layer.name.toStdString();
        EXPECT_EQ(layer.lineWeight, copy.lineWeight) << layer.name.toStdString();
        EXPECT_EQ(layer.on, copy.on) << layer.name.toStdString();
        EXPECT_EQ(layer.frozen, copy.frozen) << layer.name.toStdString();
        EXPECT_EQ(layer.locked, copy.locked) << layer.name.toStdString();
    }
    for (const cadengine::Block &block : a.blocks()) {
        const int other = b.findBlock(block.name);
        ASSERT_GE(other, 0) << block.name.toStdString();
        const cadengine::Block &copy = b.blocks()[other];
        expectNear(block.base, copy.base, block.name.toStdString() + " base");
        ASSERT_EQ(block.entities.size(), copy.entities.size()) << block.name.toStdString();
        for (int i = 0; i < block.entities.size(); ++i)
            expectSameEntity(a, block.entities[i], b, copy.entities[i],
                             block.name.toStdString() + " entity " + std::to_string(i));
    }
    ASSERT_EQ(a.layouts().size(), b.layouts().size());
    for (int i = 0; i < a.layouts().size(); ++i) {
        EXPECT_EQ(a.layouts()[i].name, b.layouts()[i].name);
        EXPECT_EQ(a.blocks()[a.layouts()[i].block].name, b.blocks()[b.layouts()[i].block].name);
    }
}

} // namespace toolfixtures
