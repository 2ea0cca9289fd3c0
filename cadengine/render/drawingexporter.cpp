/*
 * Writes drawings as PDF, SVG, DXF or raster images. write picks the writer by format; only PDF
 * takes every drawing, one per page, while the others use the first. Image and SVG output share
 * the pixel-size check and fit the drawing inside a small margin. Paged output goes through
 * printPages, which orients each page to its drawing and chooses the scale through placement.
 * After a PDF is written, its creation date can be stamped into the output.
 */
#include "render/drawingexporter.h"

#include "document/languagefile.h"
#include "io/drawingloader.h"
#include "io/outputfile.h"
#include "render/drawingpainter.h"
#include "render/pdfdate.h"
#include "io/documentsaver.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace cadengine {

namespace {

// The margin is taken from each side: a 1000-pixel-wide picture keeps 20 pixels on either side and
// fits the drawing into 960.
constexpr double imageMargin = 0.02; // of the picture, around the drawing
// Dots per inch of the PDF's device units.
constexpr int pdfResolution = 600;

QRectF inset(const QRectF &area, double fraction) {
    const double dx = area.width() * fraction, dy = area.height() * fraction;
    return area.adjusted(dx, dy, -dx, -dy);
}

void orient(QPagedPaintDevice &device, const PageSetup &page, const DrawingPainter &painter) {
    // The orientation follows the drawing's proportions, and the margin is the same on all four
    // sides.
    const bool landscape = page.landscapeFor(painter.bounds().width(), painter.bounds().height());
    device.setPageLayout(QPageLayout(
        page.pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(page.marginMm, page.marginMm, page.marginMm, page.marginMm), QPageLayout::Millimeter));
}

} // namespace

bool DrawingExporter::checkImageSize(const QSize &size, QString &error) {
    // Width and height are multiplied as qint64, so two large sides cannot overflow int before the
    // area test.
    if (size.width() < 1 || size.height() < 1 || size.width() > ExportOptions::largestSide ||
        size.height() > ExportOptions::largestSide ||
        qint64(size.width()) * size.height() > ExportOptions::largestImage) {
        error =
            QStringLiteral("the picture size %1 x %2 is not possible (1 to %3 pixels a side, %4 megapixels "
                           "at most)")
                .arg(size.width())
                .arg(size.height())
                .arg(ExportOptions::largestSide)
                .arg(ExportOptions::largestImage / (1024 * 1024));
        return false;
    }
    return true;
}

bool DrawingExporter::write(const QVector<const Drawing *> &drawings, const ExportOptions &options,
                            OutputFile &out, QString &error) {
    if (drawings.isEmpty()) {
        error = lngText("Results/NothingToWrite");
        return false;
    }
    const Drawing &first = *drawings.first();
    switch (options.format.kind()) {
    case ExportFormat::Pdf:
        return writePdf(drawings, options, out.device(), error);
    case ExportFormat::Svg:
        return writeSvg(first, options, out.device(), error);
    case ExportFormat::Dxf:
        // The device is closed and the drawing is saved straight to the output's target, with its
        // temporary path.
        out.device().close();
        return DrawingLoader::save(first, out.target(), error, out.tempPath());
    default:
        return writeImage(first, options, out.device(), error);
    }
}

bool DrawingExporter::writeImage(const Drawing &drawing, const ExportOptions &options, QIODevice &out,
                                 QString &error) {
    if (!checkImageSize(options.imageSize, error))
        return false;
    // RGB32 has no alpha channel, so the background is painted over the whole picture first. A
    // null image means the allocation failed.
    QImage image(options.imageSize, QImage::Format_RGB32);
    if (image.isNull()) {
        error = lngText("Results/NoMemory").arg(options.imageSize.width()).arg(options.imageSize.height());
        return false;
    }
    {
        QPainter painter(&image);
        DrawingPainter drawer(drawing);
        const QRectF area(image.rect());
        painter.fillRect(area, options.background);
        drawer.paint(painter, drawer.fitTo(inset(area, imageMargin)), area, options.background);
    }
    QImageWriter writer(
        &out, options.format.suffix() == QLatin1String("jpg") ? "jpeg" : options.format.suffix().toLatin1());
    if (options.format.kind() == ExportFormat::Jpeg)
        writer.setQuality(options.jpegQuality);
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return true;
}

bool DrawingExporter::writeSvg(const Drawing &drawing, const ExportOptions &options, QIODevice &out,
                               QString &error) {
    if (!checkImageSize(options.imageSize, error))
        return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(options.imageSize);
    // The view box matches the size, so one SVG unit is one pixel and the drawing is fitted as for
    // a raster image.
    svg.setViewBox(QRect(QPoint(0, 0), options.imageSize));
    svg.setTitle(QStringLiteral("Drawing"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        error = lngText("Results/NoSvg");
        return false;
    }
    DrawingPainter drawer(drawing);
    const QRectF area(QPointF(0, 0), QSizeF(options.imageSize));
    drawer.paint(painter, drawer.fitTo(inset(area, imageMargin)), area, options.background);
    painter.end();
    return true;
}

bool DrawingExporter::writePdf(const QVector<const Drawing *> &drawings, const ExportOptions &options,
                               QIODevice &out, QString &error) {
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(pdfResolution);
        pdf.setCreator(QStringLiteral("CAD engine"));
        if (!printPages(drawings, options.page, pdf, error))
            return false;
    }
    if (options.pdfDate.isValid() && !PdfDate::stamp(out, options.pdfDate)) {
        error = QStringLiteral("cannot set the PDF's creation date");
        return false;
    }
    return true;
}

// A chosen scale wins; a paper-space layout is printed at its own size when it
// fits on the sheet; everything else is fitted to the sheet.
QTransform DrawingExporter::placement(const DrawingPainter &drawer, const PageSetup &page, const QRectF &area,
                                      double unitsPerMm) {
    // The chosen scale is multiplied by device units per millimetre before scaledTo.
    if (page.scale > 0)
        return drawer.scaledTo(area, page.scale * unitsPerMm);
    // natural is device units per drawing unit at the drawing's own size. The 0.1% tolerance lets
    // a layout exactly the sheet's size still count as fitting.
    const double natural = drawer.millimetresPerUnit() * unitsPerMm;
    const QSizeF size = drawer.bounds().size() * natural;
    if (drawer.isPaperSpace() && size.width() <= area.width() * 1.001 &&
        size.height() <= area.height() * 1.001)
        return drawer.scaledTo(area, natural);
    return drawer.fitTo(area);
}

bool DrawingExporter::printPages(const QVector<const Drawing *> &drawings, const PageSetup &page,
                                 QPagedPaintDevice &device, QString &error, int layout) {
    QPainter painter;
    for (int i = 0; i < drawings.size(); ++i) {
        DrawingPainter drawer(*drawings[i], layout);
        drawer.setMonochrome(page.monochrome);
        // Each page is oriented before it starts, through begin for the first page and newPage for
        // later ones, so drawings of different shapes can take different orientations.
        orient(device, page, drawer);
        if (i == 0 && !painter.begin(&device)) {
            error = lngText("Results/NoPrintStart");
            return false;
        }
        if (i > 0 && !device.newPage()) {
            error = lngText("Results/NoPageStart").arg(i + 1);
            return false;
        }
        // The painter's origin is the corner of the printable area, inside the margins.
        const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
        // At 600 dpi this is about 23.6 device units per millimetre.
        const double unitsPerMm = device.logicalDpiX() / 25.4;
        // A transparent background leaves the paper showing under the drawing.
        drawer.paint(painter, placement(drawer, page, area, unitsPerMm), area, Qt::transparent);
    }
    // Ending the painter finishes the document, and a failure there is reported as its own error.
    if (!painter.end()) {
        error = lngText("Results/NoPrintEnd");
        return false;
    }
    return true;
}

} // namespace cadengine
