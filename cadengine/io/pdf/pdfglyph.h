#pragma once

#include <QPointF>
#include <QRgb>
#include <QString>

namespace cadengine {

// One glyph shown on a PDF page, in page points like PdfPath.
struct PdfGlyph {
    QString text;     // its Unicode value(s); empty when the font does not say
    QPointF origin;   // on the baseline
    QPointF advance;  // to where the next glyph would start
    double size = 0;  // the font's em size
    double angle = 0; // of the baseline, degrees counter-clockwise
    QRgb color = 0xff000000;
};

} // namespace cadengine
