#include "plugin/cadengineplugin.h"

#include "enginecontract.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"

#include <QUuid>

namespace cadengine {

QWidget *CadEnginePlugin::createControl(QWidget *parent) {
    return new CadEditorWidget(parent);
}

void *CadEnginePlugin::queryInterface(QWidget *control, const QString &iid) {
    auto *editor = qobject_cast<CadEditorWidget *>(control);
    // QUuid compares the value, so letter case and braces do not matter.
    const QUuid wanted(iid);
    if (!editor || wanted.isNull() ||
        wanted != QUuid(QString::fromLatin1(EngineContract::commandInterfaceId)))
        return nullptr;
    return static_cast<ICommandInterface *>(&editor->engine());
}

} // namespace cadengine
