#pragma once

#include "render/exportformat.h"

#include <QString>

namespace cadengine {

// Whether a written file is whole: not empty, and its format's start and end
// marks in place (a PDF ends with %%EOF, an SVG closes its root, a PNG has
// its end chunk ...). A writer that lost bytes on the way fails this even
// when nothing told it so.
class OutputCheck {
public:
    static bool complete(const QString &path, ExportFormat::Kind kind, QString &why);
};

} // namespace cadengine
