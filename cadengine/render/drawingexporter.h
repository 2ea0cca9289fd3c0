#pragma once

#include "document/drawing.h"
#include "render/exportoptions.h"

#include <QString>
#include <QTransform>
#include <QVector>

class QIODevice;
class QPagedPaintDevice;

namespace cadengine {

class DrawingPainter;
class OutputFile;

// Writes drawings in one of the conversion formats. A PDF holds one page per
// drawing; the other formats hold one drawing. Works on worker threads.
class DrawingExporter {
public:
    static bool write(const QVector<const Drawing *> &drawings, const ExportOptions &options, OutputFile &out,
                      QString &error);

    // Lays the drawings out one per page on a printer or PDF writer already
    // set up, each showing that layout (0: Model).
    static bool printPages(const QVector<const Drawing *> &drawings, const PageSetup &page,
                           QPagedPaintDevice &device, QString &error, int layout = 0);
    // Whether the size can be drawn into; error says why not.
    static bool checkImageSize(const QSize &size, QString &error);

private:
    static QTransform placement(const DrawingPainter &drawer, const PageSetup &page, const QRectF &area,
                                double unitsPerMm);
    static bool writeImage(const Drawing &drawing, const ExportOptions &options, QIODevice &out,
                           QString &error);
    static bool writeSvg(const Drawing &drawing, const ExportOptions &options, QIODevice &out,
                         QString &error);
    static bool writePdf(const QVector<const Drawing *> &drawings, const ExportOptions &options,
                         QIODevice &out, QString &error);
};

} // namespace cadengine
