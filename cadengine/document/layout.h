#pragma once

#include <QString>

namespace cadengine {

// A tab of the drawing: Model, or a paper-space layout, and the block it shows.
struct Layout {
    QString name;
    int block = -1;
    int order = 0;
};

} // namespace cadengine
