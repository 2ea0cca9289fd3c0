#include "render/inputfiles.h"

#include "io/drawingloader.h"
#include "io/outputfile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace cadengine {

QStringList InputFiles::expand(const QStringList &paths) {
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QStringList found = info.isDir() ? drawingsIn(path) : QStringList{info.absoluteFilePath()};
        for (const QString &file : found) {
            if (!files.contains(file))
                files << file;
        }
    }
    return files;
}

QStringList InputFiles::drawingsIn(const QString &folder) {
    const QStringList suffixes = DrawingLoader::suffixes();
    const QDir dir(folder);
    QStringList names;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        if (suffixes.contains(entry.suffix().toLower()) &&
            !entry.fileName().startsWith(OutputFile::tempPrefix()))
            names << entry.fileName();
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    QStringList files;
    for (const QString &name : names)
        files << dir.absoluteFilePath(name);
    return files;
}

} // namespace cadengine
