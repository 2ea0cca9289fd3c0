/*
 * Hosts a control plugin's widget: setControl creates it, resizeEvent keeps it covering the host,
 * and queryInterface asks the same plugin for interfaces on that control.
 */
#include "qaxwidget.h"

#include "controlplugin.h"
#include "controlregistry.h"

#include <QResizeEvent>

QAxWidget::QAxWidget(QWidget *parent) : QWidget(parent) {}

QAxWidget::~QAxWidget() = default;

bool QAxWidget::setControl(const QString &clsid) {
    // m_control is a QPointer, so a control that was already deleted elsewhere reads as null here.
    delete m_control;
    m_plugin = ControlRegistry::plugin(clsid);
    if (!m_plugin)
        return false;
    m_control = m_plugin->createControl(this);
    if (!m_control)
        return false;
    // Signal-to-signal, so the host's string-based connect sees the event.
    connect(m_control, SIGNAL(OnProcess(QString)), this, SIGNAL(OnProcess(QString)));
    m_control->setGeometry(rect());
    m_control->show();
    return true;
}

long QAxWidget::queryInterface(const QUuid &iid, void **iface) const {
    if (!iface)
        return -1;
    *iface = nullptr;
    if (!m_plugin || !m_control)
        return -1;
    *iface = m_plugin->queryInterface(m_control, iid.toString());
    // Returns 0 only when the plugin gave a non-null pointer; *iface was cleared above, so every
    // failure leaves it null.
    return *iface ? 0 : -1;
}

void QAxWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_control)
        m_control->setGeometry(rect());
}
