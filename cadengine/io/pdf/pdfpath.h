#pragma once

#include <QPainterPath>
#include <QRgb>

namespace cadengine {

// One painted path of a PDF page: moves, lines and cubic curves in page
// points (1/72 inch, origin at the page's lower left, y up), already through
// every transform of the page.
struct PdfPath {
    QPainterPath outline;
    bool stroked = false;
    bool filled = false;
    QRgb strokeColor = 0xff000000;
    QRgb fillColor = 0xff000000;
    double width = 0.0; // stroke width in points; 0 is the thinnest line the device draws
};

} // namespace cadengine
