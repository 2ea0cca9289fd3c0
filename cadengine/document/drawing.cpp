/*
 * Holds layers, linetypes, blocks and layouts, each kept findable through a name-to-index hash
 * keyed by key(). A new drawing starts with layer "0", the model and paper space blocks and a
 * "Model" layout. useLayer and useBlock return the existing index or append a new entry, so
 * indices stay stable once given.
 */
#include "document/drawing.h"

namespace cadengine {

Drawing::Drawing() {
    useLayer(QStringLiteral("0"));
    useBlock(QStringLiteral("*Model_Space"));
    useBlock(QStringLiteral("*Paper_Space"));
    m_layouts << Layout{QStringLiteral("Model"), modelSpace(), 0};
}

int Drawing::findLayer(const QString &name) const {
    return m_layerIndex.value(key(name), -1);
}

int Drawing::setLayer(const Layer &layer) {
    // The layer is created by name if needed, then the whole entry is overwritten with the one
    // passed in.
    const int index = useLayer(layer.name);
    m_layers[index] = layer;
    return index;
}

int Drawing::findLinetype(const QString &name) const {
    // A name that isn't found gives LinetypeContinuous, not -1.
    return m_linetypeIndex.value(key(name), LinetypeContinuous);
}

int Drawing::setLinetype(const Linetype &linetype) {
    int index = findLinetype(linetype.name);
    if (index < 0) {
        index = m_linetypes.size();
        m_linetypes << linetype;
        m_linetypeIndex.insert(key(linetype.name), index);
    }
    m_linetypes[index] = linetype;
    return index;
}

int Drawing::useLayer(const QString &name) {
    const int found = findLayer(name);
    if (found >= 0)
        return found;
    Layer layer;
    layer.name = name;
    m_layers << layer;
    m_layerIndex.insert(key(name), m_layers.size() - 1);
    return m_layers.size() - 1;
}

int Drawing::findBlock(const QString &name) const {
    return m_blockIndex.value(key(name), -1);
}

int Drawing::useBlock(const QString &name) {
    const int found = findBlock(name);
    if (found >= 0)
        return found;
    Block block;
    block.name = name;
    m_blocks << block;
    m_blockIndex.insert(key(name), m_blocks.size() - 1);
    return m_blocks.size() - 1;
}

// Counts the entities of every block, model and paper space included.
int Drawing::entityCount() const {
    int count = 0;
    for (const Block &block : m_blocks)
        count += block.entities.size();
    return count;
}

} // namespace cadengine
