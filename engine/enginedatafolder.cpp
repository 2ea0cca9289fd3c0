/*
 * Finds the per-user engine data folder beside the application data folder and fills it at
 * start-up. It copies the top-level files of "lng" and "Hints" from the application folder and the
 * interface layout from resources, each only when its target is missing. A failed folder creation
 * or file copy from the application folder is logged at level 1, and none of them stops start-up.
 */
#include "enginedatafolder.h"

#include "logger.h"
#include "pathutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void logProblem(const QString &text) {
    logger::log(1, "enginedatafolder", __LINE__, text.toStdWString());
}
} // namespace

QString EngineDataFolder::locate(const QString &appDataPath) {
    const std::wstring parent = parentFolder(appDataPath.toStdWString());
    // For "/home/u/.local/share/vexmoor/" this gives "/home/u/.local/share/CADSoftTools/CADEditorX
    // 14/".
    return QString::fromStdWString(parent) + QStringLiteral("CADSoftTools/CADEditorX 14/");
}

void EngineDataFolder::prepare(const QString &appPath, const QString &dataFolder) {
    // No later copy can succeed without the folder, so a failure here ends the whole step.
    if (!pathExists(dataFolder.toStdWString()) && !QDir().mkpath(dataFolder)) {
        logProblem(QStringLiteral("cannot create the engine data folder %1").arg(dataFolder));
        return;
    }
    for (const QString &name : {QStringLiteral("lng"), QStringLiteral("Hints")}) {
        // The check is per folder: once the folder exists, files added to the application folder
        // later, or deleted from the copy, are never copied again.
        if (!pathExists((dataFolder + name).toStdWString()))
            copyFolderFiles(appPath + name, dataFolder + name);
    }
    const QString layout = dataFolder + QStringLiteral("Interface.xml");
    if (!pathExists(layout.toStdWString()) && QFile::copy(QStringLiteral(":/res/Interface_en.xml"), layout)) {
        // Copies from resources are read-only; the layout is the user's to change.
        QFile::setPermissions(layout,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

void EngineDataFolder::copyFolderFiles(const QString &source, const QString &target) {
    const QDir from(source);
    if (!from.exists()) {
        logProblem(QStringLiteral("the application folder lacks %1").arg(source));
        return;
    }
    if (!QDir().mkpath(target)) {
        logProblem(QStringLiteral("cannot create %1").arg(target));
        return;
    }
    // Only plain and hidden files are taken; a subfolder such as lng/old is not copied.
    for (const QFileInfo &file : from.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(file.absoluteFilePath(), target + QLatin1Char('/') + file.fileName()))
            logProblem(QStringLiteral("cannot copy %1 to %2").arg(file.absoluteFilePath(), target));
    }
}
