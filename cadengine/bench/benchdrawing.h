#pragma once

#include <QString>

namespace cadengine {

// Writes a DXF drawing of `count` entities (lines, circles, arcs, bulged
// polylines, texts, block references) into folder; returns its path.
// dashed: every layer draws in a dashed linetype fine enough to give many dashes.
QString writeBenchDrawing(const QString &folder, int count, bool dashed = false);

} // namespace cadengine
