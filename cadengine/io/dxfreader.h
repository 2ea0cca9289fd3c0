#pragma once

#include "document/drawing.h"

#include <QString>

namespace cadengine {

class DxfAdapter;
class DxfScanner;

// Reads an ASCII DXF file with dxflib into a Drawing, and refuses what it
// cannot read with a message meant for the user. Large ENTITIES sections are
// read in parts on all cores at once.
class DxfReader {
public:
    static bool read(const QString &path, Drawing &drawing, QString &error);
    // DXF text already in memory (a converted DWG drawing); error does not name a file.
    static bool readText(const QByteArray &content, Drawing &drawing, QString &error);

    // The checks before reading: exists, is a file, is a DXF.
    static bool accepts(const QString &path, QString &error);

    // Entities from which a drawing is read in parts.
    static constexpr int partThreshold = 20000;

private:
    static bool readContent(const QByteArray &content, Drawing &drawing, QString &error);
    static bool readEntities(const QByteArray &content, const DxfScanner &scan, const DxfAdapter &adapter,
                             Drawing &drawing, int &skipped, QString &error);
    static QString contentError(const QByteArray &content);
};

} // namespace cadengine
