#pragma once

#include "document/block.h"
#include "document/drawingheader.h"
#include "document/layer.h"
#include "document/layout.h"
#include "document/linetype.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace cadengine {

class CadDocument;

// A drawing as read: header values, layers, blocks (model and paper space
// among them) and the layouts that show them. Names of layers and blocks
// ignore case, as in DXF.
class Drawing {
public:
    Drawing();

    DrawingHeader header;
    // Things the reader wants the user to know (a damaged part, a limit hit).
    QStringList notes;
    // The file as read, every record of it, for saving without loss; entities name their record.
    std::shared_ptr<CadDocument> source;
    // The records of source that entities were read from; one missing among the entities was deleted.
    std::vector<quint32> sourceRecords;

    const QVector<Layer> &layers() const { return m_layers; }
    Layer &layer(int index) { return m_layers[index]; }
    int findLayer(const QString &name) const;
    // The index of the layer with that name, replaced by this one.
    int setLayer(const Layer &layer);
    // The index of the layer with that name, added with defaults when missing.
    int useLayer(const QString &name);

    const QVector<Linetype> &linetypes() const { return m_linetypes; }
    // The index of the linetype with that name; LinetypeContinuous when there is none.
    int findLinetype(const QString &name) const;
    // The index of the linetype with that name, replaced by this one.
    int setLinetype(const Linetype &linetype);

    const QVector<Block> &blocks() const { return m_blocks; }
    Block &block(int index) { return m_blocks[index]; }
    int findBlock(const QString &name) const;
    // The index of the block with that name, added empty when missing.
    int useBlock(const QString &name);
    int modelSpace() const { return 0; }
    int paperSpace() const { return 1; }

    // Model first, then the paper-space layouts in tab order.
    const QVector<Layout> &layouts() const { return m_layouts; }
    void setLayouts(const QVector<Layout> &layouts) { m_layouts = layouts; }

    int entityCount() const;

private:
    static QString key(const QString &name) { return name.toUpper(); }

    QVector<Layer> m_layers;
    QHash<QString, int> m_layerIndex;
    QVector<Linetype> m_linetypes;
    QHash<QString, int> m_linetypeIndex;
    QVector<Block> m_blocks;
    QHash<QString, int> m_blockIndex;
    QVector<Layout> m_layouts;
};

} // namespace cadengine
