/*
 * An undoable deletion of a sorted set of entity indices from one block: redo moves the chosen
 * entities into m_removed in index order and keeps the rest, undo merges them back at their old
 * indices, and both then run the changed callback.
 */
#include "edit/deletecommand.h"

#include "document/drawing.h"
#include "document/languagefile.h"

namespace cadengine {

DeleteCommand::DeleteCommand(Drawing &drawing, int block, const QVector<int> &indices,
                             std::function<void()> changed)
    : m_drawing(drawing), m_block(block), m_indices(indices), m_changed(std::move(changed)) {
    setText(lngText("Drawing/DeleteEntities").arg(indices.size()));
}

// One pass over the block either way, so that deleting most of a large drawing stays quick.
void DeleteCommand::redo() {
    QVector<Entity> &entities = m_drawing.block(m_block).entities;
    QVector<Entity> kept;
    kept.reserve(entities.size() - m_indices.size());
    m_removed.clear();
    m_removed.reserve(m_indices.size());
    int next = 0;
    for (int i = 0; i < entities.size(); ++i) {
        // Relies on m_indices being ascending: next walks it in step with i.
        if (next < m_indices.size() && m_indices[next] == i) {
            m_removed << std::move(entities[i]);
            ++next;
        } else {
            kept << std::move(entities[i]);
        }
    }
    entities = std::move(kept);
    m_changed();
}

void DeleteCommand::undo() {
    QVector<Entity> &entities = m_drawing.block(m_block).entities;
    QVector<Entity> merged;
    merged.reserve(entities.size() + m_removed.size());
    int next = 0, kept = 0;
    while (kept < entities.size() || next < m_removed.size()) {
        // A removed entity goes back once the merged list reaches its old index. E.g. A B C D with
        // indices {1,3}: redo leaves A C; undo emits A, then B at size 1, then C, then D at size
        // 3.
        if (next < m_removed.size() && (m_indices[next] == merged.size() || kept >= entities.size()))
            merged << std::move(m_removed[next++]);
        else
            merged << std::move(entities[kept++]);
    }
    entities = std::move(merged);
    m_removed.clear();
    m_changed();
}

} // namespace cadengine
