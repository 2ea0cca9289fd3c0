/*
 * Decides which reader opens a drawing file, runs it and gathers the result into LoadedDrawings.
 * load first uses stat to reject paths that are not regular files. It then sniffs the first bytes:
 * DWG or PDF content picks the built-in reader whatever the suffix. Otherwise a loader registered
 * for the normalised suffix is used, and the DXF reader takes everything left. Registered loaders
 * live in one function-local static hash guarded by one mutex, so registering, lookup and listing
 * can run from several threads. Saving goes to DocumentSaver and accepts only a DXF target name.
 */
#include "io/drawingloader.h"

#include "io/documentsaver.h"

#include "io/dwg/dwgreader.h"
#include "io/dxfreader.h"
#include "io/pdf/pdfimporter.h"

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

// The mutex and hash are function-local statics, so each is built on first use, even when a loader
// registers from another static initialiser.
QMutex &registryMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, DrawingLoaderFunction> &registry() {
    static QHash<QString, DrawingLoaderFunction> loaders;
    return loaders;
}

// Only called for modes that are not S_ISREG; the last return covers any other file type the
// platform reports.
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

// Adapts a single-drawing reader to the DrawingLoaderFunction shape. The drawing is appended only
// on success, so a failed read leaves drawings as it was and error as the reader set it.
bool readOne(bool (*reader)(const QString &, Drawing &, QString &), const QString &path,
             QVector<Drawing> &drawings, QString &error) {
    Drawing drawing;
    if (!reader(path, drawing, error))
        return false;
    drawings << std::move(drawing);
    return true;
}

bool readDxf(const QString &path, QVector<Drawing> &drawings, QString &error) {
    return readOne(&DxfReader::read, path, drawings, error);
}

bool readDwg(const QString &path, QVector<Drawing> &drawings, QString &error) {
    return readOne(&DwgReader::read, path, drawings, error);
}

} // namespace

// Normalises a suffix to the registry's key form, e.g. " .DXF " becomes "dxf". Only one leading
// dot is removed, so "..dxf" keys as ".dxf".
QString DrawingLoader::key(const QString &suffix) {
    QString text = suffix.trimmed().toLower();
    if (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    return text;
}

// QHash::insert overwrites, so a second registration for the same key replaces the first.
void DrawingLoader::registerLoader(const QString &suffix, DrawingLoaderFunction loader) {
    QMutexLocker lock(&registryMutex());
    registry().insert(key(suffix), std::move(loader));
}

void DrawingLoader::unregisterLoader(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    registry().remove(key(suffix));
}

// Yields an empty std::function when nothing is registered, which load tests with !loader.
DrawingLoaderFunction DrawingLoader::registered(const QString &suffix) {
    QMutexLocker lock(&registryMutex());
    return registry().value(key(suffix));
}

// suffix must already be a key. Anything but dwg and pdf, including an empty or unknown suffix,
// goes to the DXF reader, so its error is what the user sees for an unknown format.
DrawingLoaderFunction DrawingLoader::builtIn(const QString &suffix) {
    if (suffix == QLatin1String("dwg"))
        return &readDwg;
    if (suffix == QLatin1String("pdf"))
        return &PdfImporter::readAll;
    return &readDxf; // its reader names what else the file is
}

// The suffix of the format the file's first bytes show, or none.
QString DrawingLoader::suffixOfContent(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Eight bytes cover every prefix tested below. A file that cannot be opened or is shorter
    // matches nothing and falls back to its name's suffix.
    const QByteArray head = file.read(8);
    if (head.startsWith("AC10") || head.startsWith("AC1.") || head.startsWith("AC2."))
        return QStringLiteral("dwg");
    if (head.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    return QString();
}

// Built-in suffixes come first in fixed order, then registered ones in the hash's unspecified
// order; a registered "dxf" is not listed twice.
QStringList DrawingLoader::suffixes() {
    QStringList list{QStringLiteral("dxf"), QStringLiteral("dwg"), QStringLiteral("pdf")};
    QMutexLocker lock(&registryMutex());
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        if (!list.contains(it.key()))
            list << it.key();
    }
    return list;
}

// Only the name is checked: a missing file named x.dwg still counts as handled, and its content is
// not sniffed.
bool DrawingLoader::handles(const QString &path) {
    return suffixes().contains(key(QFileInfo(path).suffix()));
}

// stat, not open: opening a named pipe would wait for a writer.
QString DrawingLoader::notAFile(const QString &path) {
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // errno is saved before any further call can change it. ENOENT gives a plain not-found
        // message; any other cause carries the system's text.
        const int cause = errno;
        return cause == ENOENT ? QStringLiteral("File not found: %1").arg(path)
                               : QStringLiteral("Cannot read %1: %2")
                                     .arg(path, QString::fromLocal8Bit(std::strerror(cause)));
    }
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1: not a regular file (%2); only drawing files are read")
            .arg(path, QLatin1String(kindOf(status.st_mode)));
    return QString();
}

LoadedDrawings DrawingLoader::load(const QString &path) {
    LoadedDrawings result;
    const QString suffix = key(QFileInfo(path).suffix());
    // notAFile must run before suffixOfContent, which opens the file.
    result.error = notAFile(path);
    if (!result.error.isEmpty())
        return result;
    bool ok = false;
    // An exception thrown by a reader becomes the error message instead of leaving load.
    try {
        const QString shown = suffixOfContent(path);
        // A content match skips registered loaders, so a file named plan.dxf that starts with
        // %PDF- goes to the PDF importer even if something registered "dxf".
        DrawingLoaderFunction loader = shown.isEmpty() ? registered(suffix) : DrawingLoaderFunction();
        if (!loader)
            loader = builtIn(shown.isEmpty() ? suffix : shown);
        ok = loader(path, result.drawings, result.error);
    } catch (const std::exception &e) {
        result.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what()));
    }
    // A reader that reports success but adds no drawing still fails for the user: error is set, so
    // result.ok() is false.
    if (ok && result.drawings.isEmpty())
        result.error = QStringLiteral("%1: the file holds no drawing").arg(path);
    if (!ok && result.error.isEmpty())
        result.error = QStringLiteral("%1: cannot be read").arg(path);
    // Anything a failing reader appended, such as pages read before an error, is dropped, so
    // callers never get drawings beside an error.
    if (!ok)
        result.drawings.clear();
    return result;
}

// Decided by the name's suffix alone; the file's content and existence are not checked.
bool DrawingLoader::canSave(const QString &path) {
    return key(QFileInfo(path).suffix()) == QLatin1String("dxf");
}

bool DrawingLoader::save(const Drawing &drawing, const QString &path, QString &error,
                         const QString &writeTo, const QString &version, QStringList *conversions) {
    if (!canSave(path)) {
        error = QStringLiteral("%1: drawings are saved as DXF only; save it under a DXF name").arg(path);
        return false;
    }
    // writeTo lets the caller write somewhere else first, while the format check still uses the
    // final path's suffix.
    return DocumentSaver::save(drawing, writeTo.isEmpty() ? path : writeTo, version, error, conversions);
}

} // namespace cadengine
