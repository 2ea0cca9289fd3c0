/*
 * Turns the files and folders a user named into BatchSource entries. Folders are walked
 * recursively with the system's directory calls, files before subfolders and each in natural
 * order. Any path that cannot be used stays in the list with its reason instead of being dropped.
 * collect then removes repeated paths, keeping the first.
 */
#include "render/inputfiles.h"

#include "io/drawingloader.h"
#include "io/outputfile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadengine {

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The second member is left null; the last one holds the reason.
BatchSource failed(const QString &path, const QString &root, const QString &problem) {
    return BatchSource{path, nullptr, root, problem};
}

// Entries by their bytes, so that a name Qt would not list is seen too.
bool listFolder(const QString &folder, QList<QByteArray> &names, int &error) {
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        error = errno;
        return false;
    }
    // readdir returns null both at the end and on an error, so only errno, cleared first, tells
    // the two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    error = errno;
    ::closedir(dir);
    return error == 0;
}

void sortNatural(QStringList &names) {
    QCollator collator;
    // Numeric mode puts plan2 before plan10; stable_sort keeps the listing order of names the
    // collator ranks equal.
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(), collator);
}

QString identity(const QString &folder) {
    // canonicalFilePath resolves links but is empty for a path that does not exist, hence the
    // absolute path as fallback.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

} // namespace

QVector<BatchSource> InputFiles::collect(const QStringList &paths) {
    QVector<BatchSource> found;
    // Keyed by path: a file named directly and also found in a named folder appears once, with
    // whatever root it got first.
    QSet<QString> seen;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        QVector<BatchSource> more;
        if (info.isDir()) {
            // Loop protection holds within one named folder only; a folder named twice is walked
            // twice and its files are removed again by seen.
            QStringList visited;
            walk(info.absoluteFilePath(), info.absoluteFilePath(), more, visited);
            if (more.isEmpty())
                more << failed(info.absoluteFilePath(), QString(),
                               QStringLiteral("no drawings in this folder"));
        } else {
            // A plain path is not checked here: a missing file is added with no problem or root
            // and fails when it is read.
            more << BatchSource{info.absoluteFilePath(), nullptr, QString(), QString()};
        }
        for (const BatchSource &source : qAsConst(more)) {
            if (!seen.contains(source.path)) {
                seen << source.path;
                found << source;
            }
        }
    }
    return found;
}

QStringList InputFiles::expand(const QStringList &paths) {
    QStringList files;
    for (const BatchSource &source : collect(paths))
        files << source.path;
    return files;
}

// Files first, then subfolders, each by name; a folder reached twice (a link to a
// folder above) is walked once.
void InputFiles::walk(const QString &folder, const QString &root, QVector<BatchSource> &found,
                      QStringList &visited) {
    // Compared by resolved path, so a link back to a folder above is not walked again.
    const QString self = identity(folder);
    if (visited.contains(self))
        return;
    visited << self;
    QList<QByteArray> raw;
    int error = 0;
    if (!listFolder(folder, raw, error)) {
        found << failed(folder, root, QStringLiteral("cannot read the folder: %1").arg(systemText(error)));
        return;
    }
    const QStringList suffixes = DrawingLoader::suffixes();
    // Not QDir::filePath: it takes a name starting with ':' for a resource path and drops the folder.
    const auto child = [&folder](const QString &name) {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    };
    QStringList files, folders;
    for (const QByteArray &bytes : qAsConst(raw)) {
        const QString name = QFile::decodeName(bytes);
        // Names starting with a dot are skipped, folders as well as files.
        if (name.startsWith(QLatin1Char('.')))
            continue; // hidden files, and our own temporary ones
        // A name whose bytes do not survive decoding and encoding again could not be opened under
        // its decoded name, so it is reported with its raw bytes.
        if (QFile::encodeName(name) != bytes) {
            found << failed(QString::fromUtf8(QFile::encodeName(folder) + '/' + bytes), root,
                            QStringLiteral("the name is not valid in the system's encoding"));
            continue;
        }
        struct stat status;
        // stat follows links, so a link to a folder is walked; if stat fails, the entry is still
        // kept as a file when its suffix matches.
        const bool known = ::stat((QFile::encodeName(folder) + '/' + bytes).constData(), &status) == 0;
        if (known && S_ISDIR(status.st_mode))
            folders << name;
        else if (suffixes.contains(QFileInfo(name).suffix().toLower()))
            files << name;
    }
    sortNatural(files);
    sortNatural(folders);
    for (const QString &name : qAsConst(files)) {
        const QString path = child(name);
        const QByteArray native = QFile::encodeName(path);
        // Checked now so that an unreadable file is reported with the system's reason.
        if (::access(native.constData(), R_OK) != 0)
            found << failed(path, root, QStringLiteral("cannot read the file: %1").arg(systemText(errno)));
        else
            found << BatchSource{path, nullptr, root, QString()};
    }
    for (const QString &name : qAsConst(folders))
        walk(child(name), root, found, visited);
}

} // namespace cadengine
