#pragma once

#include "document/drawing.h"
#include "io/pdf/pdfpagesink.h"
#include "io/pdf/pdftextruns.h"

namespace cadengine {

// Builds a drawing from what one PDF page paints: stroked paths become
// lines, arcs, circles, polylines and splines on layer 0, filled ones solid
// hatches on layer "Fill", glyph runs texts on layer "Text". Millimetres,
// origin at the page's lower left; colours as true colour (black as colour 7,
// which stands out against any background), stroke widths as lineweights.
class PdfPageBuilder : public PdfPageSink {
public:
    explicit PdfPageBuilder(Drawing &drawing);

    void beginPage(QSizeF size) override;
    void path(const PdfPath &path) override;
    void glyph(const PdfGlyph &glyph) override;
    void image(const QRectF &bounds) override;

    // Adds the texts still open and the page's extents.
    void finish();

    int images() const { return m_images; }

    // Millimetres per point.
    static constexpr double millimetres = 25.4 / 72.0;

private:
    void stroke(const PdfPath &path, const QPainterPath &outline);
    void fill(const PdfPath &path, const QPainterPath &outline);
    void text(const PdfGlyph &run);
    void setColor(Entity &entity, QRgb color) const;
    static int lineWeight(double points);

    Drawing &m_drawing;
    QVector<Entity> &m_entities;
    QRectF m_page;
    PdfTextRuns m_runs;
    int m_textLayer;
    int m_fillLayer;
    int m_images = 0;
};

} // namespace cadengine
