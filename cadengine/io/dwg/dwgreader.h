#pragma once

#include "document/drawing.h"

#include <QByteArray>
#include <QString>

namespace cadengine {

// Reads a DWG drawing: a reader process of the session's pool converts it to
// DXF text, handed over to the DXF reader without a file on disk. With
// CADENGINE_DWG_READER=per-file each drawing gets a process of its own that
// writes a DXF file in a private temporary folder, as before the pool; kept
// so the two can be measured side by side.
class DwgReader {
public:
    static bool read(const QString &path, Drawing &drawing, QString &error);

    // The one place where converted DXF text goes to whichever reader loads DXF.
    static bool readDxfText(const QByteArray &dxf, const QString &path, Drawing &drawing, QString &error);

private:
    static bool readPerFile(const QString &path, Drawing &drawing, QString &error);
};

} // namespace cadengine
