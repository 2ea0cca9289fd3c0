#pragma once

#include "commandinterface.h"

#include <QStringList>
#include <QWidget>

// A control that records the documents it is sent and raises the events a
// test asks for. Tests reach it through the host: the dynamic property
// "requests" lists what arrived, "replies" maps an element name to the
// reply text, "failing" makes every call fail, and raiseEvent() sends an
// event. A started program is steered through the environment instead:
// FAKECONTROL_REFUSE names an element whose documents fail.
class FakeControl : public QWidget, public ICommandInterface {
    Q_OBJECT
public:
    explicit FakeControl(QWidget *parent);

    long command(const std::u16string &request, std::u16string &reply) override;

public slots:
    void raiseEvent(const QString &xml);

signals:
    void OnProcess(QString xml);
};
