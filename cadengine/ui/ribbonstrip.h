#pragma once

#include "core/menubutton.h"

#include <QTabWidget>

class QGroupBox;
class QToolButton;

namespace cadengine {

// The host's ribbon buttons: pages as tabs, toolbars as groups. Hidden
// while it holds no button.
class RibbonStrip : public QTabWidget {
    Q_OBJECT
public:
    explicit RibbonStrip(QWidget *parent = nullptr);

    void addButton(const MenuButton &button);
    QToolButton *button(const QString &caption) const;

signals:
    void buttonClicked(const QString &caption, const QString &handle);

private:
    QWidget *page(const QString &caption);
    QGroupBox *toolBar(QWidget *page, const QString &caption);
    static QToolButton *findIn(const QObject *group, const QString &caption);
};

} // namespace cadengine
