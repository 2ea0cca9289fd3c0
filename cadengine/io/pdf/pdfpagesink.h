#pragma once

#include "io/pdf/pdfglyph.h"
#include "io/pdf/pdfpath.h"

#include <QRectF>
#include <QSizeF>

namespace cadengine {

// Receives what a PdfPageSource finds on one page, in drawing order.
class PdfPageSink {
public:
    virtual ~PdfPageSink() = default;

    // First, with the page's size in points as it is viewed (its rotation applied).
    virtual void beginPage(QSizeF size) = 0;
    virtual void path(const PdfPath &path) = 0;
    virtual void glyph(const PdfGlyph &glyph) = 0;
    // A raster image, which has no vector content; bounds in points.
    virtual void image(const QRectF &bounds) = 0;
};

} // namespace cadengine
