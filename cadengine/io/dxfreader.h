#pragma once

#include "document/drawing.h"

#include "dxfreadresult.h"

#include <QString>
#include <memory>

namespace cadengine {

class CadDocument;

// Reads a DXF file (ASCII or binary) into a Drawing through the lossless
// CadDocument, which the drawing keeps as its source, and refuses what it
// cannot read with a message meant for the user.
class DxfReader {
public:
    static bool read(const QString &path, Drawing &drawing, QString &error);
    // DXF text already in memory (a converted DWG drawing); error does not name a file.
    static bool readText(const QByteArray &content, Drawing &drawing, QString &error);

    // The checks before reading: exists, is a file, is a DXF.
    static bool accepts(const QString &path, QString &error);

private:
    static void build(std::shared_ptr<CadDocument> document, const DxfReadResult &result, Drawing &drawing);
    static QString contentError(const QByteArray &content);
};

} // namespace cadengine
