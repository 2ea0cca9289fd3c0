#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

class IControlPlugin;

// Hosts a control plugin registered for a class id, standing in for
// ActiveQt's container. The control's widget fills this widget; its
// OnProcess(QString) events are re-raised as this widget's own signal.
class QAxWidget : public QWidget {
    Q_OBJECT
public:
    explicit QAxWidget(QWidget *parent = nullptr);
    ~QAxWidget() override;

    // Creates the control registered for clsid inside this widget. False when
    // no plugin answers to that class id or the plugin fails to load.
    bool setControl(const QString &clsid);

    // Hands out the control's interface for iid in *iface (null for an
    // unknown id). Returns 0 on success and a negative code otherwise.
    long queryInterface(const QUuid &iid, void **iface) const;

    QWidget *control() const { return m_control; }

signals:
    void OnProcess(QString xml);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    IControlPlugin *m_plugin = nullptr;
    QPointer<QWidget> m_control;
};
