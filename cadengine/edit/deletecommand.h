#pragma once

#include "document/entity.h"

#include <QUndoCommand>
#include <QVector>
#include <functional>

namespace cadengine {

class Drawing;

// Removes entities from one block; undo puts them back where they were.
class DeleteCommand : public QUndoCommand {
public:
    // indices: ascending. changed runs after each redo and undo.
    DeleteCommand(Drawing &drawing, int block, const QVector<int> &indices, std::function<void()> changed);

    void redo() override;
    void undo() override;

private:
    Drawing &m_drawing;
    int m_block;
    QVector<int> m_indices;
    QVector<Entity> m_removed;
    std::function<void()> m_changed;
};

} // namespace cadengine
