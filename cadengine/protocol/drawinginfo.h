#pragma once

#include <QString>

namespace cadengine {

// One open drawing as the host sees it in the drawings list.
struct DrawingInfo {
    QString file;
    int index = -1;
    QString guid;
};

} // namespace cadengine
