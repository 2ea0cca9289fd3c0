#pragma once

#include <QString>
#include <QStringList>

class IControlPlugin;

// Finds the control plugin registered for a class id: a Qt plugin in the
// "controls" folder beside the executable (or in a folder named by
// VEXMOOR_CONTROL_PATH, for tests) whose metadata carries that "clsid".
class ControlRegistry {
public:
    static QStringList searchFolders();

    // The loaded plugin for clsid, or nullptr. Loaded plugins stay loaded
    // until the process ends.
    static IControlPlugin *plugin(const QString &clsid);
};
