#pragma once

#include <QIcon>

namespace cadengine {

// Simple drawn icons for the engine's ribbon commands, by Href, in 16 and 32
// pixel sizes.
class RibbonIcons {
public:
    static QIcon icon(int href);
};

} // namespace cadengine
