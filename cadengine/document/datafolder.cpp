#include "document/datafolder.h"

#include <QStandardPaths>

// Resources in a static library are only registered on request; this must
// run outside any namespace.
static void registerEngineResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(cadengine);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace cadengine {

QString DataFolder::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/CADSoftTools/CADEditorX 14/");
}

QString DataFolder::builtIn(const QString &relative) {
    registerEngineResources();
    return QStringLiteral(":/cadengine/") + relative;
}

} // namespace cadengine
