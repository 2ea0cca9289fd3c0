#pragma once

#include "ui/ribboncommand.h"

#include <QVector>

namespace cadengine {

class CadEditor;

// The engine's Href table: each ribbon, quick-access and menu button's
// caption, icon and action, in one place. Bringing a greyed button to life takes a `run` (and, if it depends
// on the state, an `enabled`) in its row, nothing else.
class RibbonCommands {
public:
    static QVector<RibbonCommand> table(CadEditor &editor);
};

} // namespace cadengine
