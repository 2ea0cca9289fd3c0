#pragma once

#include <QTreeWidget>

namespace cadengine {

struct Layer;

// The drawing's layers with their colours; unticking one hides it.
class LayerPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit LayerPanel(const QVector<Layer> &layers, QWidget *parent = nullptr);

    void setShown(int layer, bool shown);

signals:
    void shownChanged(int layer, bool shown);
};

} // namespace cadengine
