#pragma once

#include "document/drawing.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace cadengine {

// What reading one file gave: its drawings (a PDF gives one per page) or
// why there are none, in words meant for the user.
struct LoadedDrawings {
    QVector<Drawing> drawings;
    QString error;

    bool ok() const { return error.isEmpty() && !drawings.isEmpty(); }
};

// Reads a drawing file into drawings; false with a message when it cannot.
using DrawingLoaderFunction =
    std::function<bool(const QString &path, QVector<Drawing> &drawings, QString &error)>;

// The registry of drawing file formats, and the one way the engine opens and
// saves drawing files: DXF, DWG and PDF are built in, other readers register
// for their file suffix. Which reader opens a file is decided here alone: by
// its content where that is unmistakable (DWG, PDF), else by its suffix.
// Safe to call from worker threads.
class DrawingLoader {
public:
    static LoadedDrawings load(const QString &path);
    // Writes the drawing in the format path's suffix names (DXF only, for
    // now) into writeTo, the file that then becomes path (empty: path itself).
    // version: "2018", "R12", ... or empty for the drawing's own; what the
    // version cannot hold and was converted goes into conversions.
    static bool save(const Drawing &drawing, const QString &path, QString &error,
                     const QString &writeTo = QString(), const QString &version = QString(),
                     QStringList *conversions = nullptr);
    static bool canSave(const QString &path);
    // suffix with or without its dot, any case; replaces what was there.
    static void registerLoader(const QString &suffix, DrawingLoaderFunction loader);
    static void unregisterLoader(const QString &suffix);
    // Suffixes without dot, lower case: the built-in ones and the registered ones.
    static QStringList suffixes();
    static bool handles(const QString &path);

    // Why path cannot be read as a drawing file without opening it (it is
    // missing, a folder, a pipe or a device); empty when it is a regular file.
    static QString notAFile(const QString &path);

private:
    static QString key(const QString &suffix);
    static DrawingLoaderFunction registered(const QString &suffix);
    static QString suffixOfContent(const QString &path);
    static DrawingLoaderFunction builtIn(const QString &suffix);
};

inline LoadedDrawings loadDrawingFile(const QString &path) {
    return DrawingLoader::load(path);
}

} // namespace cadengine
