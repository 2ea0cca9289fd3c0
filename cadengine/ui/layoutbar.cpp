#include "ui/layoutbar.h"

namespace cadengine {

LayoutBar::LayoutBar(const QStringList &names, QWidget *parent) : QTabBar(parent) {
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setDocumentMode(true);
    // Only a click switches, so every switch is announced first.
    setFocusPolicy(Qt::NoFocus);
    for (const QString &name : names)
        addTab(name);
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != currentIndex())
            emit aboutToSwitch(index);
    });
}

} // namespace cadengine
