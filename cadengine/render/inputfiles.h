#pragma once

#include <QStringList>

namespace cadengine {

// The drawing files named by a list of files and folders: a folder stands
// for the drawings directly in it, by name. Paths that do not exist stay in
// the list, so that they are reported like any file that fails.
class InputFiles {
public:
    static QStringList expand(const QStringList &paths);
    static QStringList drawingsIn(const QString &folder);
};

} // namespace cadengine
