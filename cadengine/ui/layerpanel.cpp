/*
 * Lists a drawing's layers as checkable rows with a colour swatch, sorted by name. Because sorting
 * reorders rows, each row stores its index in the given vector under Qt::UserRole. Tick changes
 * are reported by that index through shownChanged, and setShown finds rows by the same index.
 */
#include "ui/layerpanel.h"

#include "document/colorindex.h"
#include "document/layer.h"
#include "document/languagefile.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace cadengine {

namespace {

QIcon swatch(const Layer &layer) {
    QPixmap pixmap(12, 12);
    // A non-negative trueColor is read as 24-bit RGB with full alpha added; otherwise the indexed
    // colour is looked up.
    const QRgb rgb =
        layer.trueColor >= 0 ? QRgb(0xff000000u | uint(layer.trueColor)) : ColorIndex::rgb(layer.color);
    pixmap.fill(QColor(rgb));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // With a 1-pixel pen, a rectangle of 11 covers pixels 0 to 11, the pixmap's edge.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

} // namespace

LayerPanel::LayerPanel(const QVector<Layer> &layers, QWidget *parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderLabels({lngText("Context/Layers")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    for (int i = 0; i < layers.size(); ++i) {
        auto *item = new QTreeWidgetItem(this, {layers[i].name});
        item->setIcon(0, swatch(layers[i]));
        item->setData(0, Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, layers[i].isShown() ? Qt::Checked : Qt::Unchecked);
        if (layers[i].frozen)
            item->setToolTip(0, lngText("Drawing/Frozen"));
    }
    sortItems(0, Qt::AscendingOrder);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        // This lambda also runs when setShown changes a tick, so shownChanged is emitted then as
        // well.
        emit shownChanged(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    });
}

void LayerPanel::setShown(int layer, bool shown) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        // Every row is checked; there is no early exit.
        if (item->data(0, Qt::UserRole).toInt() == layer)
            item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace cadengine
