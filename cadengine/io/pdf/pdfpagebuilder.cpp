/*
 * Turns what a PdfPageSource reports for one page into entities of the model space, converting
 * points to millimetres as each item arrives. Paths are scaled first, then stroked outlines go
 * through PdfCurveFit and filled ones become solid hatches. Glyphs are gathered into runs and
 * become texts only in finish, which also sets the units and the page extents. finish must
 * therefore be called once, after the whole page has been sent.
 */
#include "io/pdf/pdfpagebuilder.h"

#include "io/pdf/pdfcurvefit.h"

#include <QTransform>
#include <cmath>

namespace cadengine {

namespace {

// How far a curve may be from the circle it is taken for, in millimetres.
constexpr double fitTolerance = 0.01;
// Cap height over em size of common fonts; the engine's text height is the cap height.
constexpr double capHeight = 0.7;
constexpr int millimetreUnits = 4;

} // namespace

PdfPageBuilder::PdfPageBuilder(Drawing &drawing)
    : m_drawing(drawing), m_entities(drawing.block(drawing.modelSpace()).entities),
      m_textLayer(drawing.useLayer(QStringLiteral("Text"))),
      m_fillLayer(drawing.useLayer(QStringLiteral("Fill"))) {}

void PdfPageBuilder::beginPage(QSizeF size) {
    // An A4 page of 595 × 842 points becomes about 209.9 × 297.0 mm.
    m_page = QRectF(QPointF(0, 0), size * millimetres);
}

void PdfPageBuilder::path(const PdfPath &path) {
    // Scaling before fitting keeps the fit tolerance and every coordinate in millimetres.
    const QPainterPath outline = QTransform::fromScale(millimetres, millimetres).map(path.outline);
    if (path.stroked)
        stroke(path, outline);
    if (path.filled)
        fill(path, outline);
}

void PdfPageBuilder::stroke(const PdfPath &path, const QPainterPath &outline) {
    // One weight for the whole path, shared by every entity fitted from it.
    const int weight = lineWeight(path.width);
    for (Entity &entity : PdfCurveFit::entities(outline, fitTolerance)) {
        setColor(entity, path.strokeColor);
        entity.lineWeight = weight;
        m_entities << std::move(entity);
    }
}

void PdfPageBuilder::fill(const PdfPath &path, const QPainterPath &outline) {
    // The white-paper test is a white fill whose bounds cover at least 90% of the page area.
    const QRectF bounds = outline.boundingRect();
    // White paper painted under everything is no part of the drawing.
    if (path.fillColor == qRgb(255, 255, 255) &&
        bounds.width() * bounds.height() >= 0.9 * m_page.width() * m_page.height())
        return;
    Entity hatch;
    hatch.kind = EntityKind::Hatch;
    hatch.filled = true;
    hatch.name = QStringLiteral("SOLID");
    hatch.layer = m_fillLayer;
    // Each subpath becomes one loop, with its curves flattened into polygon points.
    hatch.loops = outline.toSubpathPolygons().toVector();
    setColor(hatch, path.fillColor);
    m_entities << std::move(hatch);
}

void PdfPageBuilder::glyph(const PdfGlyph &glyph) {
    PdfGlyph scaled = glyph;
    scaled.origin *= millimetres;
    scaled.advance *= millimetres;
    scaled.size *= millimetres;
    m_runs.add(scaled);
}

void PdfPageBuilder::image(const QRectF &) {
    ++m_images;
}

void PdfPageBuilder::finish() {
    // Texts come after all paths in the entity list; take empties the runs, so calling finish
    // twice adds no texts again.
    for (const PdfGlyph &run : m_runs.take())
        text(run);
    m_drawing.header.units = millimetreUnits;
    m_drawing.header.extents = m_page;
}

void PdfPageBuilder::text(const PdfGlyph &run) {
    Entity text;
    text.kind = EntityKind::Text;
    text.layer = m_textLayer;
    text.points << run.origin << run.origin;
    // A 10 mm em gives 7 mm text.
    text.height = run.size * capHeight;
    // The angle arrives in (-180, 180], and this maps it to [0, 360): -90 becomes 270.
    text.rotation = run.angle < 0 ? run.angle + 360.0 : run.angle;
    text.text = run.text;
    setColor(text, run.color);
    m_entities << std::move(text);
}

void PdfPageBuilder::setColor(Entity &entity, QRgb color) const {
    // Alpha plays no part: any pure black becomes colour 7, and other colours keep only their low
    // 24 RGB bits.
    if (qRed(color) == 0 && qGreen(color) == 0 && qBlue(color) == 0) {
        entity.color = 7;
        return;
    }
    entity.trueColor = int(color & 0xffffff);
}

int PdfPageBuilder::lineWeight(double points) {
    // The lineweights a DXF file may hold, in hundredths of a millimetre.
    static const int weights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // 0.5 pt gives 0.5 × 0.3528 × 100 ≈ 17.6, so 18 is picked; a width of 0 stays 0.
    const double wanted = points * millimetres * 100;
    int best = 0;
    for (int weight : weights) {
        // Strict less-than keeps the lighter weight when two are equally near.
        if (std::abs(weight - wanted) < std::abs(best - wanted))
            best = weight;
    }
    return best;
}

} // namespace cadengine
