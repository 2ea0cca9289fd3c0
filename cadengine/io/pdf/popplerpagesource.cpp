// The only file that knows poppler: its internal interface changes between
// releases, so everything it hands over is turned into our own types here.
#include "io/pdf/pdfpagesource.h"

#include <Error.h>
#include <ErrorCodes.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <QFile>
#include <QFileInfo>
#include <QPolygonF>
#include <cmath>
#include <mutex>

namespace cadengine {

namespace {

// Drops every poppler message; failures still surface through the document's error code.
void quiet(ErrorCategory, Goffset, const char *) {}

void setUpPoppler() {
    static std::once_flag done;
    // call_once makes the global set-up happen a single time even when files are opened from
    // several threads at once.
    std::call_once(done, [] {
        globalParams = std::make_unique<GlobalParams>();
        // A damaged file is reported to the user once, not line by line on stderr.
        setErrorCallback(quiet);
    });
}

QRgb rgb(const GfxRGB &color) {
    // colToByte scales poppler's fixed-point colour components to 0–255; the result is fully
    // opaque.
    return qRgb(colToByte(color.r), colToByte(color.g), colToByte(color.b));
}

QPointF device(const GfxState *state, double x, double y) {
    double tx = 0, ty = 0;
    // The state's current transform takes user space to device space, which at 72 dpi stays in
    // points.
    state->transform(x, y, &tx, &ty);
    return QPointF(tx, ty);
}

QPainterPath outline(const GfxState *state) {
    QPainterPath result;
    const GfxPath *path = state->getPath();
    for (int s = 0; s < path->getNumSubpaths(); ++s) {
        const GfxSubpath *sub = path->getSubpath(s);
        // A lone move cannot be drawn, so it gives no subpath.
        if (sub->getNumPoints() < 2)
            continue;
        result.moveTo(device(state, sub->getX(0), sub->getY(0)));
        for (int i = 1; i < sub->getNumPoints(); ++i) {
            // A point flagged as a curve starts three points (two controls and an end); a curve
            // that runs past the last point is taken as a line to that point instead.
            if (sub->getCurve(i) && i + 2 < sub->getNumPoints()) {
                result.cubicTo(device(state, sub->getX(i), sub->getY(i)),
                               device(state, sub->getX(i + 1), sub->getY(i + 1)),
                               device(state, sub->getX(i + 2), sub->getY(i + 2)));
                // With the loop's own increment, this steps past all three points of the curve.
                i += 2;
            } else {
                result.lineTo(device(state, sub->getX(i), sub->getY(i)));
            }
        }
    }
    return result;
}

// Poppler's interpreter calls this device for everything a page paints.
class Collector : public OutputDev {
public:
    explicit Collector(PdfPageSink &sink) : m_sink(sink) {}

    // Not upside down keeps device y pointing up, as PdfPath expects.
    bool upsideDown() override { return false; }
    // With this, drawChar is called once for each glyph.
    bool useDrawChar() override { return true; }
    // Type 3 glyphs then also reach drawChar instead of being run as painted paths.
    bool interpretType3Chars() override { return false; }
    // Shadings are raster-like; taking them over keeps poppler from cutting them into many small fills.
    bool useShadedFills(int) override { return true; }

    void startPage(int, GfxState *state, XRef *) override {
        m_sink.beginPage(QSizeF(state->getPageWidth(), state->getPageHeight()));
    }
    void stroke(GfxState *state) override { paint(state, true); }
    void fill(GfxState *state) override { paint(state, false); }
    // Even-odd fills are handled like nonzero ones; the winding rule is not kept.
    void eoFill(GfxState *state) override { paint(state, false); }

    void drawChar(GfxState *state, double x, double y, double dx, double dy, double, double, CharCode, int,
                  const Unicode *u, int uLength) override;

    void drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert,
                       bool interpolate, bool inlineImg) override {
        // The bounds are reported before the base device gets the image.
        m_sink.image(imageBounds(state));
        OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    }
    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height,
                   GfxImageColorMap *colorMap, bool interpolate, const int *maskColors,
                   bool inlineImg) override {
        m_sink.image(imageBounds(state));
        OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
    }
    void drawMaskedImage(GfxState *state, Object *, Stream *, int, int, GfxImageColorMap *, bool, Stream *,
                         int, int, bool, bool) override {
        // These two only report the bounds and do not pass the image on.
        m_sink.image(imageBounds(state));
    }
    void drawSoftMaskedImage(GfxState *state, Object *, Stream *, int, int, GfxImageColorMap *, bool,
                             Stream *, int, int, GfxImageColorMap *, bool) override {
        m_sink.image(imageBounds(state));
    }

    // Each shading type is reported as one image over the clip box, and true tells poppler it has
    // been handled.
    bool functionShadedFill(GfxState *state, GfxFunctionShading *) override { return shading(state); }
    bool axialShadedFill(GfxState *state, GfxAxialShading *, double, double) override {
        return shading(state);
    }
    bool radialShadedFill(GfxState *state, GfxRadialShading *, double, double) override {
        return shading(state);
    }
    bool gouraudTriangleShadedFill(GfxState *state, GfxGouraudTriangleShading *) override {
        return shading(state);
    }
    bool patchMeshShadedFill(GfxState *state, GfxPatchMeshShading *) override { return shading(state); }

private:
    void paint(GfxState *state, bool stroke);
    static QRectF imageBounds(const GfxState *state);
    bool shading(const GfxState *state);

    PdfPageSink &m_sink;
};

void Collector::paint(GfxState *state, bool stroke) {
    PdfPath path;
    // Paths with nothing drawable, such as only lone moves, send nothing.
    path.outline = outline(state);
    if (path.outline.isEmpty())
        return;
    GfxRGB color;
    if (stroke) {
        path.stroked = true;
        state->getStrokeRGB(&color);
        path.strokeColor = rgb(color);
        // The width through the transform, in points like the outline.
        path.width = state->getTransformedLineWidth();
    } else {
        path.filled = true;
        state->getFillRGB(&color);
        path.fillColor = rgb(color);
    }
    m_sink.path(path);
}

void Collector::drawChar(GfxState *state, double x, double y, double dx, double dy, double, double, CharCode,
                         int, const Unicode *u, int uLength) {
    const int render = state->getRender();
    // Render modes whose low two bits are 3 paint nothing.
    if ((render & 3) == 3)
        return; // invisible, such as the text layer over a scan
    PdfGlyph glyph;
    if (u && uLength > 0)
        glyph.text = QString::fromUcs4(u, uLength);
    glyph.origin = device(state, x, y);
    double ax = 0, ay = 0;
    // transformDelta applies only the linear part, so the advance is a direction and length, not a
    // position.
    state->transformDelta(dx, dy, &ax, &ay);
    glyph.advance = QPointF(ax, ay);
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
    state->getFontTransMat(&m11, &m12, &m21, &m22);
    // The length of the font matrix's second column is the em size, and the first column's
    // direction gives the baseline angle; an upright 12 pt font gives size 12 and angle 0.
    glyph.size = std::hypot(m21, m22);
    glyph.angle = std::atan2(m12, m11) * 180.0 / M_PI;
    GfxRGB color;
    // Mode 1 only outlines the glyph, so its stroke colour is the one seen.
    if ((render & 3) == 1)
        state->getStrokeRGB(&color);
    else
        state->getFillRGB(&color);
    glyph.color = rgb(color);
    m_sink.glyph(glyph);
}

QRectF Collector::imageBounds(const GfxState *state) {
    // An image fills the unit square of its transform.
    QPolygonF corners;
    // Bounding the four mapped corners also covers rotated or skewed images.
    corners << device(state, 0, 0) << device(state, 1, 0) << device(state, 1, 1) << device(state, 0, 1);
    return corners.boundingRect();
}

bool Collector::shading(const GfxState *state) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The clip box is the only extent a shading reports here.
    state->getClipBBox(&x0, &y0, &x1, &y1);
    m_sink.image(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
    return true;
}

bool cancelled(void *flag) {
    // Poppler calls this to ask whether to stop; without a flag it never stops.
    return flag && *static_cast<const std::atomic_bool *>(flag);
}

class PopplerPageSource : public PdfPageSource {
public:
    explicit PopplerPageSource(std::unique_ptr<PDFDoc> document) : m_document(std::move(document)) {}

    int pageCount() const override { return m_document->getNumPages(); }

    bool readPage(int page, PdfPageSink &sink, const std::atomic_bool *cancel) override {
        // Out-of-range numbers are refused before poppler is asked for the page.
        if (page < 1 || page > pageCount() || !m_document->getPage(page))
            return false;
        Collector collector(sink);
        // 72 dpi keeps device units in points; the crop box is what a viewer shows.
        m_document->displayPage(&collector, page, 72, 72, 0, false, false, false, cancelled,
                                const_cast<std::atomic_bool *>(cancel));
        // Success even after a cancel; the caller checks the flag itself.
        return true;
    }

private:
    std::unique_ptr<PDFDoc> m_document;
};

bool looksLikePdf(const QString &path) {
    // A file that cannot be opened for reading also counts as not a PDF.
    QFile file(path);
    // Readers accept the header anywhere in the first kilobyte.
    return file.open(QIODevice::ReadOnly) && file.read(1024).contains("%PDF-");
}

} // namespace

std::unique_ptr<PdfPageSource> PdfPageSource::open(const QString &path, Problem &problem) {
    problem = Problem::None;
    // The checks run from the cheapest to the dearest, so a missing file or one with no PDF header
    // never reaches poppler.
    if (!QFileInfo(path).isFile()) {
        problem = Problem::Missing;
        return nullptr;
    }
    if (!looksLikePdf(path)) {
        problem = Problem::NotPdf;
        return nullptr;
    }
    // Poppler's global parameters have to be there before a document is built.
    setUpPoppler();
    auto document =
        std::make_unique<PDFDoc>(std::make_unique<GooString>(QFile::encodeName(path).constData()));
    if (!document->isOk()) {
        // Of poppler's error codes, only errEncrypted gets its own message; every other one reads
        // as damaged.
        problem = document->getErrorCode() == errEncrypted ? Problem::Encrypted : Problem::Damaged;
        return nullptr;
    }
    // A document that opens but has no pages is treated as damaged, so a source always has at
    // least one page.
    if (document->getNumPages() < 1) {
        problem = Problem::Damaged;
        return nullptr;
    }
    return std::make_unique<PopplerPageSource>(std::move(document));
}

} // namespace cadengine
