#pragma once

#include "document/drawing.h"

#include <QString>

namespace cadengine {

// Reads a DWG drawing: converts it to DXF in a private temporary folder,
// reads that with DxfReader, and removes the folder again.
class DwgReader {
public:
    static bool read(const QString &path, Drawing &drawing, QString &error);
};

} // namespace cadengine
