/*
 * Renders drawings to an output file. PDF puts each drawing on its own page, while SVG and raster
 * formats draw only the first drawing at the requested pixel size, and DXF saves the first drawing
 * through DocumentSaver to the output's temporary path. write picks the path by format; the
 * picture writers check the size and fit the drawing inside a margin, and printPages sets each
 * page's orientation from its drawing and draws it either fitted to the printable area or at a
 * fixed scale. Every failure returns false with a message in error.
 */
#include "tools/drawingexporter.h"

#include "tools/drawingpainter.h"
#include "tools/documentsaver.h"
#include "tools/outputfile.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace cadengine {

namespace {

// Taken from each side: a 1000 x 800 picture keeps 20 px left and right and 16 px top and bottom,
// leaving 960 x 768 for the drawing.
constexpr double imageMargin = 0.02; // of the picture, around the drawing
constexpr int pdfResolution = 600;

QRectF inset(const QRectF &area, double fraction) {
    const double dx = area.width() * fraction, dy = area.height() * fraction;
    return area.adjusted(dx, dy, -dx, -dy);
}

// Orientation is chosen per drawing from its bounds' width and height, and the one margin applies
// to all four sides in millimetres.
void orient(QPagedPaintDevice &device, const PageSetup &page, const DrawingPainter &painter) {
    const bool landscape = page.landscapeFor(painter.bounds().width(), painter.bounds().height());
    device.setPageLayout(QPageLayout(
        page.pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(page.marginMm, page.marginMm, page.marginMm, page.marginMm), QPageLayout::Millimeter));
}

} // namespace

// Sides must be 1 to largestSide and the area at most largestImage; the product is taken in qint64
// so two large sides can't overflow int.
bool DrawingExporter::checkImageSize(const QSize &size, QString &error) {
    if (size.width() < 1 || size.height() < 1 || size.width() > ExportOptions::largestSide ||
        size.height() > ExportOptions::largestSide ||
        qint64(size.width()) * size.height() > ExportOptions::largestImage) {
        // The megapixel limit shown is largestImage divided by 1024² with integer division.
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
        error = QStringLiteral("nothing to write");
        return false;
    }
    const Drawing &first = *drawings.first();
    switch (options.format.kind()) {
    case ExportFormat::Pdf:
        return writePdf(drawings, options, out.device(), error);
    case ExportFormat::Svg:
        return writeSvg(first, options, out.device(), error);
    case ExportFormat::Dxf:
        // The device is closed first because the saver writes the temporary file by its path, not
        // through the device.
        out.device().close();
        return DocumentSaver::save(first, out.tempPath(), QString(), error);
    default:
        // Any other kind, such as PNG or JPEG, becomes a raster picture.
        return writeImage(first, options, out.device(), error);
    }
}

bool DrawingExporter::writeImage(const Drawing &drawing, const ExportOptions &options, QIODevice &out,
                                 QString &error) {
    if (!checkImageSize(options.imageSize, error))
        return false;
    QImage image(options.imageSize, QImage::Format_RGB32);
    // A null image means its memory could not be allocated.
    if (image.isNull()) {
        error = QStringLiteral("not enough memory for a %1 x %2 picture")
                    .arg(options.imageSize.width())
                    .arg(options.imageSize.height());
        return false;
    }
    {
        // The painter lives in this block so that painting has ended before the image is written.
        QPainter painter(&image);
        DrawingPainter drawer(drawing);
        const QRectF area(image.rect());
        painter.fillRect(area, options.background);
        drawer.paint(painter, drawer.fitTo(inset(area, imageMargin)), area, options.background);
    }
    // The writer's format name comes from the suffix, with jpg spelled as jpeg; only JPEG gets a
    // quality setting.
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
    // A view box equal to the size makes one SVG unit one pixel.
    svg.setViewBox(QRect(QPoint(0, 0), options.imageSize));
    svg.setTitle(QStringLiteral("Drawing"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        error = QStringLiteral("cannot start the SVG file");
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
    QPdfWriter pdf(&out);
    pdf.setResolution(pdfResolution);
    pdf.setCreator(QStringLiteral("CAD engine"));
    return printPages(drawings, options.page, pdf, error);
}

bool DrawingExporter::printPages(const QVector<const Drawing *> &drawings, const PageSetup &page,
                                 QPagedPaintDevice &device, QString &error) {
    QPainter painter;
    for (int i = 0; i < drawings.size(); ++i) {
        DrawingPainter drawer(*drawings[i]);
        orient(device, page, drawer);
        // painter.begin happens only after the first page is oriented, and each later page gets
        // its layout before newPage.
        if (i == 0 && !painter.begin(&device)) {
            error = QStringLiteral("cannot start printing");
            return false;
        }
        if (i > 0 && !device.newPage()) {
            error = QStringLiteral("cannot start page %1").arg(i + 1);
            return false;
        }
        // The painter's origin is the corner of the printable area, inside the margins.
        const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
        // The device's logical dots per millimetre; at 600 dpi this is about 23.6, so a scale of 2
        // passes about 47.2. A scale of 0 or less fits the drawing to the area instead.
        const double unitsPerMm = device.logicalDpiX() / 25.4;
        const QTransform view =
            page.scale > 0 ? drawer.scaledTo(area, page.scale * unitsPerMm) : drawer.fitTo(area);
        // A transparent background leaves the page unfilled.
        drawer.paint(painter, view, area, Qt::transparent);
    }
    // Checking end reports a failure to finish the document, not only failures on a page.
    if (!painter.end()) {
        error = QStringLiteral("cannot finish printing");
        return false;
    }
    return true;
}

} // namespace cadengine
