#pragma once

#include "render/exportformat.h"
#include "render/pagesetup.h"

#include <QColor>
#include <QDateTime>
#include <QSize>

namespace cadengine {

// What a conversion makes of a drawing: the target format, the picture size
// for images and SVG, the paper for PDF.
struct ExportOptions {
    ExportFormat format;
    QSize imageSize{1920, 1080};
    PageSetup page;
    QColor background = Qt::white;
    int jpegQuality = 90;
    // The creation date a PDF says; when not valid, the time of writing.
    QDateTime pdfDate;

    // Images larger than this many pixels would not fit into memory on a small machine.
    static constexpr qint64 largestImage = 256LL * 1024 * 1024;
    static constexpr int largestSide = 32768;
};

} // namespace cadengine
