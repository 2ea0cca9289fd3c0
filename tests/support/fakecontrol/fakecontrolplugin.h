/*
 * Declares the Qt plugin that supplies fake engine controls, with its metadata read from
 * fakecontrol.json.
 */
#pragma once

#include "controlplugin.h"

#include <QObject>

class FakeControlPlugin : public QObject, public IControlPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IControlPlugin_iid FILE "fakecontrol.json")
    Q_INTERFACES(IControlPlugin)
public:
    QWidget *createControl(QWidget *parent) override;
    void *queryInterface(QWidget *control, const QString &iid) override;
};
