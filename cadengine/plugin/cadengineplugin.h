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
    QWidget *createControl(QWidget *parent) override;
    void *queryInterface(QWidget *control, const QString &iid) override;
};

} // namespace cadengine
