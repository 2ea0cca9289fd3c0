#pragma once

#include <QTabBar>

namespace cadengine {

// Model and the paper-space layouts of a drawing, as tabs below it.
class LayoutBar : public QTabBar {
    Q_OBJECT
public:
    explicit LayoutBar(const QStringList &names, QWidget *parent = nullptr);

signals:
    // The user picked another layout; it becomes current right after.
    void aboutToSwitch(int index);
};

} // namespace cadengine
