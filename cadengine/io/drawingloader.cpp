#include "io/drawingloader.h"

#include "io/dwg/dwgreader.h"
#include "io/dxfreader.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <exception>

namespace cadengine {

namespace {

QMutex &registryMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, DrawingLoaderFunction> &registry() {
    static QHash<QString, DrawingLoaderFunction> loaders;
    return loaders;
}

bool readOne(bool (*reader)(const QString &, Drawing &, QString &), const QString &path,
             QVector<Drawing> &drawings, QString &error) {
    Drawing drawing;
    if (!reader(path, drawing, error))
        return false;
    drawings << std::move(drawing);
    return true;
}

} // namespace

QString DrawingLoader::key(const QString &suffix) {
    QString text = suffix.trimmed().toLower();
    if (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    return text;
}

void DrawingLoader::registerLoader(const QString &suffix, DrawingLoaderFunction loader) {
    QMutexLocker lock(&registryMutex());
    registry().insert(key(suffix), std::move(loader));
}

void DrawingLoader::unregisterLoader(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    registry().remove(key(suffix));
}

DrawingLoaderFunction DrawingLoader::registered(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    return registry().value(key(suffix));
}

QStringList DrawingLoader::suffixes() {
    QStringList list{QStringLiteral("dxf"), QStringLiteral("dwg")};
    QMutexLocker lock(&registryMutex());
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!list.contains(it.key()))
            list << it.key();
    }
    return list;
}

bool DrawingLoader::handles(const QString &path) {
    return suffixes().contains(key(QFileInfo(path).suffix()));
}

LoadedDrawings DrawingLoader::load(const QString &path) {
    LoadedDrawings result;
    const QFileInfo info(path);
    const QString suffix = key(info.suffix());
    if (!info.exists()) {
        result.error = QStringLiteral("File not found: %1").arg(path);
        return result;
    }
    bool ok = false;
    try {
        if (const DrawingLoaderFunction loader = registered(suffix))
            ok = loader(path, result.drawings, result.error);
        else if (suffix == QLatin1String("dwg"))
            ok = readOne(&DwgReader::read, path, result.drawings, result.error);
        else if (suffix == QLatin1String("pdf"))
            result.error = QStringLiteral("%1: PDF drawings cannot be read in this version").arg(path);
        else
            ok = readOne(&DxfReader::read, path, result.drawings, result.error);
    } catch (const std::exception &e) {
        result.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what()));
    }
    if (ok && result.drawings.isEmpty())
        result.error = QStringLiteral("%1: the file holds no drawing").arg(path);
    if (!ok && result.error.isEmpty())
        result.error = QStringLiteral("%1: cannot be read").arg(path);
    if (!ok)
        result.drawings.clear();
    return result;
}

} // namespace cadengine
