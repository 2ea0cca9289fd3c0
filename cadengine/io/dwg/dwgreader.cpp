/*
 * Reads a DWG drawing by having it converted to DXF and passing the text to the DXF reader. By
 * default a reader of the shared pool converts it in memory. With CADENGINE_DWG_READER set to
 * "per-file", a one-off process writes a DXF file into a temporary folder. That file is read and
 * then removed together with its ChildCleanup registration.
 */
#include "io/dwg/dwgreader.h"

#include "io/dwg/childcleanup.h"
#include "io/dwg/dwgconverter.h"
#include "io/dxfreader.h"

#include <QFile>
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
    if (qgetenv("CADENGINE_DWG_READER") == "per-file")
        return readPerFile(info.absoluteFilePath(), drawing, error);
    QByteArray dxf;
    DwgConverter converter;
    // The absolute path keeps the drawing reachable whatever working directory the reader process
    // has.
    return converter.toText(info.absoluteFilePath(), dxf, error) && readDxfText(dxf, path, drawing, error);
}

bool DwgReader::readDxfText(const QByteArray &dxf, const QString &path, Drawing &drawing, QString &error) {
    if (DxfReader::readText(dxf, drawing, error))
        return true;
    // The DXF reader's message does not name the file, so the drawing's path is put in front.
    error = QStringLiteral("%1: %2").arg(path, error);
    return false;
}

bool DwgReader::readPerFile(const QString &path, Drawing &drawing, QString &error) {
    QTemporaryDir folder; // 0700
    if (!folder.isValid()) {
        error = QStringLiteral("%1: no temporary folder for reading the DWG drawing: %2")
                    .arg(path, folder.errorString());
        return false;
    }
    const QString dxf = folder.filePath(QStringLiteral("drawing.dxf"));
    // An exit signal removes the copy of the user's drawing too.
    const int slot = ChildCleanup::addPath(QFile::encodeName(dxf), QFile::encodeName(folder.path()));
    DwgConverter converter;
    bool ok = converter.convert(path, dxf, error);
    QFile file(dxf);
    QByteArray text;
    if (ok && !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot read the converted drawing: %2").arg(path, file.errorString());
        ok = false;
    }
    if (ok)
        text = file.readAll();
    // The file and folder are removed whether or not the conversion or the read succeeded, and
    // only then is the slot released.
    file.remove();
    folder.remove();
    ChildCleanup::removePath(slot);
    return ok && readDxfText(text, path, drawing, error);
}

} // namespace cadengine
