#pragma once

#include <QString>

namespace cadengine {

// Where the engine's data lives: the per-user folder the host fills with
// "lng", "Hints" and "Interface.xml", and the engine's own compiled-in copy
// of the same files, used when the host's are missing or damaged.
class DataFolder {
public:
    // $XDG_DATA_HOME/CADSoftTools/CADEditorX 14/, ending in "/".
    static QString path();
    // The compiled-in copy of a data file or folder, e.g. builtIn("lng").
    static QString builtIn(const QString &relative);
};

} // namespace cadengine
