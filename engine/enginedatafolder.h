#pragma once

#include <QString>

// The engine's per-user data folder: its language files, hints and ribbon
// layout, put there on the first start. Nothing that exists is replaced, so
// a user's changes survive every later start.
class EngineDataFolder {
public:
    // The folder for an application data folder (ending in "/"): its parent
    // followed by "CADSoftTools/CADEditorX 14/".
    static QString locate(const QString &appDataPath);

    // Fills the folder from the application folder (ending in "/") and the
    // interface resource. A step that fails is logged and the rest goes on:
    // the engine then starts without those files.
    static void prepare(const QString &appPath, const QString &dataFolder);

private:
    static void copyFolderFiles(const QString &source, const QString &target);
};
