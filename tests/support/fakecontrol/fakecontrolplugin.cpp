/*
 * Gives the host a FakeControl unless FAKECONTROL_NO_CONTROL is set. It hands back that control's
 * command interface only for one interface id, compared case-insensitively, and hands back null
 * when FAKECONTROL_NO_INTERFACE is set.
 */
#include "fakecontrolplugin.h"

#include "fakecontrol.h"

QWidget *FakeControlPlugin::createControl(QWidget *parent) {
    if (qEnvironmentVariableIsSet("FAKECONTROL_NO_CONTROL"))
        return nullptr;
    return new FakeControl(parent);
}

void *FakeControlPlugin::queryInterface(QWidget *control, const QString &iid) {
    if (qEnvironmentVariableIsSet("FAKECONTROL_NO_INTERFACE"))
        return nullptr;
    auto *fake = qobject_cast<FakeControl *>(control);
    const bool engine =
        iid.compare(QLatin1String("{71CC3B83-5821-4476-A8B6-A1C55B0A0B1C}"), Qt::CaseInsensitive) == 0;
    return fake && engine ? static_cast<ICommandInterface *>(fake) : nullptr;
}
