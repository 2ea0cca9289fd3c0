#pragma once

#include <QString>

namespace cadengine {

// Writes a DXF drawing of `count` entities (lines, circles, arcs, bulged
// polylines, texts, block references) into folder; returns its path.
QString writeBenchDrawing(const QString &folder, int count);

} // namespace cadengine
