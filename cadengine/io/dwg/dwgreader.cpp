#include "io/dwg/dwgreader.h"

#include "io/dwg/dwgconverter.h"
#include "io/dxfreader.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace cadengine {

bool DwgReader::read(const QString &path, Drawing &drawing, QString &error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("File not found: %1").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("Not a drawing file: %1").arg(path);
        return false;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        error = QStringLiteral("%1: no temporary folder for reading the DWG drawing: %2")
                    .arg(path, folder.errorString());
        return false;
    }
    const QString dxf = folder.filePath(QStringLiteral("drawing.dxf"));
    DwgConverter converter;
    if (!converter.convert(info.absoluteFilePath(), dxf, error))
        return false;
    if (DxfReader::read(dxf, drawing, error))
        return true;
    // The user knows the drawing by its own name, not by the temporary file's.
    error.replace(dxf, path);
    return false;
}

} // namespace cadengine
