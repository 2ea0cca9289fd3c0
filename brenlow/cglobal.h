#pragma once

#include <QString>

// Process-wide paths, the application title and the default logger.
class CGlobal {
public:
    // Creates the app data folder and routes log records to its logs/vexmoor.log.
    static void init();
    // Closes the log file and drops the log callback.
    static void release();

    static void setAppTitle(const QString &title);
    static const QString &getAppTitle();

    // The executable's folder, ending in "/".
    static const QString &getAppPath();
    // $XDG_DATA_HOME/vexmoor/ (default ~/.local/share/vexmoor/), created when missing, ending in "/".
    static const QString &getAppDataPath();
    // $XDG_CONFIG_HOME/vexmoor/ (default ~/.config/vexmoor/), ending in "/"; not created.
    static QString getConfigPath();
    // <app data>/logs/vexmoor.log
    static QString getLogFilePath();

    // The build date as YYYYMMDD.
    static int getBuildDate();
};
