/*
 * Picks a reader for a drawing file by its suffix and turns every outcome into a LoadedDrawings
 * value. A process-wide registry, guarded by one mutex, maps normalised suffixes to loader
 * functions. load() checks that registry before the built-in DWG and DXF readers. Before any
 * reader runs, notAFile() stats the path, so folders, pipes and devices are refused with a
 * readable message. A result either holds at least one drawing and no error, or an error text and
 * no drawings, and a std::exception thrown by a reader becomes that error text.
 */
#include "core/drawingloader.h"

#include "core/dxfreader.h"
#include "dwg/dwgreader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>

namespace cadengine {

namespace {

// Function-local statics are built on first call, so the mutex and registry exist even when a
// loader registers during another file's static initialisation.
QMutex &registryMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, DrawingLoaderFunction> &registry() {
    static QHash<QString, DrawingLoaderFunction> loaders;
    return loaders;
}

const char *kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

} // namespace

// " .DXF " becomes "dxf". Only one leading dot is removed, so "..dxf" becomes ".dxf". Every
// registry access goes through here, so ".DXF" and "dxf" share one entry.
QString DrawingLoader::key(const QString &suffix) {
    QString text = suffix.trimmed().toLower();
    if (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    return text;
}

void DrawingLoader::registerLoader(const QString &suffix, DrawingLoaderFunction loader) {
    QMutexLocker lock(&registryMutex());
    // insert replaces any loader already held for the same key.
    registry().insert(key(suffix), std::move(loader));
}

void DrawingLoader::unregisterLoader(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    registry().remove(key(suffix));
}

// Returns an empty function when nothing is registered; load() tests it directly in an if.
DrawingLoaderFunction DrawingLoader::registered(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    return registry().value(key(suffix));
}

// The built-in suffixes come first, then each registered key not already listed, in hash order.
QStringList DrawingLoader::suffixes() {
    QStringList list{QStringLiteral("dxf"), QStringLiteral("dwg")};
    QMutexLocker lock(&registryMutex());
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!list.contains(it.key()))
            list << it.key();
    }
    return list;
}

// "plan.DXF" gives suffix "DXF", then key "dxf", so it is handled; a path with no suffix gives ""
// and is handled only if "" was registered.
bool DrawingLoader::handles(const QString &path) {
    return suffixes().contains(key(QFileInfo(path).suffix()));
}

// stat, not open: opening a named pipe would wait for a writer.
QString DrawingLoader::notAFile(const QString &path) {
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // errno is copied at once, before building the message can overwrite it.
        const int cause = errno;
        return cause == ENOENT ? QStringLiteral("File not found: %1").arg(path)
                               : QStringLiteral("Cannot read %1: %2")
                                     .arg(path, QString::fromLocal8Bit(std::strerror(cause)));
    }
    // stat follows symlinks, so a link to a plain file passes.
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1: not a regular file (%2); only drawing files are read")
            .arg(path, QLatin1String(kindOf(status.st_mode)));
    return QString();
}

bool DrawingLoader::readFile(const QString &path, Drawing &drawing, QString &error) {
    // readFile makes the same check, so it holds even without load() in front.
    error = notAFile(path);
    if (!error.isEmpty())
        return false;
    // DwgReader decides first; every other file goes to the DXF reader.
    if (DwgReader::isDwg(path))
        return DwgReader::read(path, drawing, error);
    return DxfReader::read(path, drawing, error);
}

LoadedDrawings DrawingLoader::load(const QString &path) {
    LoadedDrawings result;
    const QString suffix = key(QFileInfo(path).suffix());
    // The check runs before any loader, registered or built in, so none of them is handed a folder
    // or a pipe.
    result.error = notAFile(path);
    if (!result.error.isEmpty())
        return result;
    bool ok = false;
    try {
        Drawing drawing;
        // A registered loader wins even for "dxf" or "dwg", and may add several drawings.
        if (const DrawingLoaderFunction loader = registered(suffix)) {
            ok = loader(path, result.drawings, result.error);
        } else if (suffix == QLatin1String("pdf")) {
            result.error = QStringLiteral("%1: PDF drawings cannot be read in this version").arg(path);
        } else if ((ok = readFile(path, drawing, result.error))) {
            result.drawings << std::move(drawing);
        }
    } catch (const std::exception &e) {
        // ok stays false here, so anything a loader added before throwing is cleared below.
        result.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what()));
    }
    // These steps keep the result in one of two states: success with drawings and no error, or
    // failure with an error text and no drawings.
    if (ok && result.drawings.isEmpty())
        result.error = QStringLiteral("%1: the file holds no drawing").arg(path);
    if (!ok && result.error.isEmpty())
        result.error = QStringLiteral("%1: cannot be read").arg(path);
    if (!ok)
        result.drawings.clear();
    return result;
}

} // namespace cadengine
