#pragma once

#include "core/drawingdata.h"

#include <QString>

namespace cadengine {

// Reads the model-space geometry this first engine draws (LINE, CIRCLE,
// ARC, LWPOLYLINE) from an ASCII DXF file, and refuses files it cannot
// open with a message meant for the user.
class DxfReader {
public:
    static bool read(const QString &path, DrawingData &data, QString &error);

    // The checks before reading: exists, is a file, is a DXF.
    static bool accepts(const QString &path, QString &error);

    static DrawingData parse(const QByteArray &content);
};

} // namespace cadengine
