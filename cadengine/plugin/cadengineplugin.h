#pragma once

#include "controlplugin.h"

#include <QObject>

namespace cadengine {

// The plugin the control host loads for the engine's class id.
class CadEnginePlugin : public QObject, public IControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IControlPlugin_iid FILE "cadengine.json")
    Q_INTERFACES(IControlPlugin)
public:
    static constexpr const char *CommandInterfaceId = "{71CC3B83-5821-4476-A8B6-A1C55B0A0B1C}";

    QWidget *createControl(QWidget *parent) override;
    void *queryInterface(QWidget *control, const QString &iid) override;
};

} // namespace cadengine
