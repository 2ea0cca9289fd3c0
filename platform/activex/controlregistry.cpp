/*
 * Finds a control plugin by class id by scanning the library files in each search folder and
 * reading their plugin metadata before any plugin is created.
 */
#include "controlregistry.h"

#include "controlplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtDebug>

QStringList ControlRegistry::searchFolders() {
    QStringList folders;
    const QString extra = qEnvironmentVariable("VEXMOOR_CONTROL_PATH");
    if (!extra.isEmpty())
        folders << extra.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/controls");
    return folders;
}

static bool sameId(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

IControlPlugin *ControlRegistry::plugin(const QString &clsid) {
    for (const QString &folder : searchFolders()) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files)) {
            if (!QLibrary::isLibrary(name))
                continue;
            QPluginLoader loader(dir.absoluteFilePath(name));
            // Only the embedded metadata is read here; instance() below loads the library, and
            // only when the id matches.
            const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
            if (!sameId(meta.value(QStringLiteral("clsid")).toString(), clsid))
                continue;
            auto *plugin = qobject_cast<IControlPlugin *>(loader.instance());
            if (plugin)
                return plugin;
            // A matching plugin that fails to load is logged, and the search goes on, so a later
            // file with the same id can still be used.
            qWarning().noquote() << "control plugin" << loader.fileName()
                                 << "failed to load:" << loader.errorString();
        }
    }
    return nullptr;
}
