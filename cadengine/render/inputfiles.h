#pragma once

#include "render/batchjob.h"

#include <QStringList>
#include <QVector>

namespace cadengine {

// The drawing files named by a list of files and folders: a folder stands
// for the drawings in it and in its subfolders, by name, each remembering
// the folder input it was found in. Nothing named or found is left out
// silently: a path that does not exist, a folder or file that cannot be
// read, a name the system's encoding cannot carry, a named folder without
// drawings each stay in the list with the reason, so that they are reported
// like any file that fails.
class InputFiles {
public:
    static QVector<BatchSource> collect(const QStringList &paths);
    // The paths of collect(), for callers that report failures by reading.
    static QStringList expand(const QStringList &paths);

private:
    static void walk(const QString &folder, const QString &root, QVector<BatchSource> &found,
                     QStringList &visited);
};

} // namespace cadengine
