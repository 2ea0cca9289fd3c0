#pragma once

#include <QtPlugin>

class QString;
class QWidget;

// What a control plugin offers its host. The plugin's metadata carries the
// class id it answers to ("clsid"); the host creates the control's widget
// inside itself and asks it for interfaces by interface id.
//
// The widget returned by createControl() must declare the signal
// OnProcess(QString): the control's events arrive through it.
class IControlPlugin {
public:
    virtual ~IControlPlugin() = default;

    virtual QWidget *createControl(QWidget *parent) = 0;

    // The interface with that id (braced, any letter case) of a control made
    // by createControl(), or nullptr when the control has no such interface.
    virtual void *queryInterface(QWidget *control, const QString &iid) = 0;
};

#define IControlPlugin_iid "org.vexmoor.IControlPlugin/1.0"
Q_DECLARE_INTERFACE(IControlPlugin, IControlPlugin_iid)
