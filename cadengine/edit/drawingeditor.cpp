/*
 * Drives the editing of one drawing for a view: selections are resolved through the EntityPicker
 * of the current block and widened so a block reference carries its attributes, deletions go onto
 * the undo stack as DeleteCommand, and saves go through DrawingLoader into a temporary file that
 * OutputFile commits. The undo stack's clean state is the modified flag. entitiesChanged, run
 * after each delete redo or undo, drops the picker's shapes and the selection because their
 * indices no longer match the block.
 */
#include "edit/drawingeditor.h"

#include "document/drawing.h"
#include "edit/deletecommand.h"
#include "io/drawingloader.h"
#include "io/outputfile.h"
#include "io/documentsaver.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace cadengine {

DrawingEditor::DrawingEditor(Drawing &drawing, const QString &file, QObject *parent)
    : QObject(parent), m_drawing(drawing), m_file(file) {
    m_picker.setBlock(m_drawing, m_block);
    // Saving calls setClean, and undoing back to the saved state makes the stack clean again;
    // either way the view hears modifiedChanged.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

// The undo stack says it is clean as it goes; the view hearing that is half gone by then.
DrawingEditor::~DrawingEditor() {
    blockSignals(true);
}

bool DrawingEditor::needsName() const {
    return m_untitled || !DrawingLoader::canSave(m_file);
}

void DrawingEditor::setBlock(int block) {
    // Unchanged or out-of-range blocks are ignored, so a redundant call keeps the selection.
    if (block == m_block || block < 0 || block >= m_drawing.blocks().size())
        return;
    m_block = block;
    m_picker.setBlock(m_drawing, block);
    clearSelection();
}

int DrawingEditor::ownerOf(int index) const {
    const QVector<Entity> &entities = m_drawing.blocks()[m_block].entities;
    int owner = index;
    // Walks back over attributes: with an Insert at 0 followed by attributes at 1 and 2,
    // ownerOf(2) is 0; an attribute with no Insert before it stays its own owner.
    while (owner >= 0 && entities[owner].kind == EntityKind::Attribute)
        --owner;
    return owner >= 0 && entities[owner].kind == EntityKind::Insert ? owner : index;
}

QVector<int> DrawingEditor::withAttributes(const QVector<int> &indices) const {
    const QVector<Entity> &entities = m_drawing.blocks()[m_block].entities;
    QVector<int> result;
    for (const int index : indices) {
        const int owner = ownerOf(index);
        result << owner;
        for (int next = owner + 1; next < entities.size() && entities[next].kind == EntityKind::Attribute &&
                                   entities[owner].kind == EntityKind::Insert;
             ++next)
            result << next;
    }
    // Overlapping groups repeat indices; sorting and dropping duplicates keeps m_selection
    // ascending, as DeleteCommand needs.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

void DrawingEditor::setSelection(QVector<int> selection) {
    selection = withAttributes(selection);
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void DrawingEditor::selectAt(QPointF point, double tolerance, bool add) {
    const int found = m_picker.pick(point, tolerance);
    if (!add) {
        setSelection(found >= 0 ? QVector<int>{found} : QVector<int>());
        return;
    }
    if (found < 0)
        return;
    const QVector<int> picked = withAttributes({found});
    // Toggling off removes the whole reference with its attributes; what remains is a subset of an
    // ascending list, so it stays ascending without setSelection.
    if (m_selection.contains(picked.first())) {
        QVector<int> rest;
        for (const int index : qAsConst(m_selection)) {
            if (!picked.contains(index))
                rest << index;
        }
        m_selection = rest;
        emit selectionChanged();
        return;
    }
    setSelection(m_selection + picked);
}

void DrawingEditor::selectWindow(const QRectF &window, bool crossing, bool add) {
    const QRectF area = window.normalized();
    const QVector<int> found = crossing ? m_picker.crossing(area) : m_picker.inside(area);
    setSelection(add ? m_selection + found : found);
}

void DrawingEditor::clearSelection() {
    setSelection({});
}

void DrawingEditor::selectAll() {
    // A window over the whole plane crosses every entity that has a shape.
    const double far = 1e15;
    setSelection(m_picker.crossing(QRectF(-far, -far, 2 * far, 2 * far)));
}

bool DrawingEditor::deleteSelection() {
    if (m_selection.isEmpty())
        return false;
    const QVector<int> doomed = m_selection;
    m_selection.clear();
    // QUndoStack::push runs redo at once, which calls entitiesChanged; the selection was cleared
    // first, so selectionChanged is emitted here instead.
    m_undo.push(new DeleteCommand(m_drawing, m_block, doomed, [this] { entitiesChanged(); }));
    emit selectionChanged();
    return true;
}

void DrawingEditor::entitiesChanged() {
    m_picker.invalidate();
    // Indices into the old entity list are stale after a delete or its undo.
    if (!m_selection.isEmpty()) {
        m_selection.clear();
        emit selectionChanged();
    }
    emit drawingChanged();
}

bool DrawingEditor::save(QString &error) {
    if (needsName()) {
        error = QStringLiteral("%1 is not a DXF drawing yet; save it under a DXF name").arg(m_file);
        return false;
    }
    return saveAs(m_file, error);
}

// Written beside the target and moved over it when complete, so a failed save leaves the old file.
bool DrawingEditor::saveAs(const QString &path, QString &error, const QString &version) {
    OutputFile out(path);
    if (!out.open(error))
        return false;
    // Only the temporary path is used from here on; DrawingLoader writes that file by name and out
    // still commits it.
    out.device().close();
    // Cleared first so the list holds only this save's conversions.
    m_conversions.clear();
    if (!DrawingLoader::save(m_drawing, path, error, out.tempPath(), version, &m_conversions) ||
        !out.commit(true, error))
        return false;
    const QString file = QFileInfo(path).absoluteFilePath();
    m_untitled = false;
    m_undo.setClean();
    if (file != m_file) {
        m_file = file;
        emit fileChanged(m_file);
    }
    return true;
}

void DrawingEditor::paintSelection(QPainter &painter, const QTransform &view) {
    if (m_selection.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 150, 255), 2, Qt::DashLine);
    // Cosmetic, so the pen stays two pixels wide whatever the view's scale.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const int index : qAsConst(m_selection)) {
        const EntityPicker::Shape &shape = m_picker.shape(index);
        for (const QPolygonF &line : shape.lines) {
            // A one-point shape is a point entity; it is drawn as a small circle in view
            // coordinates so it shows at any zoom.
            if (line.size() == 1)
                painter.drawEllipse(view.map(line.first()), 3, 3);
            else
                painter.drawPolyline(view.map(line));
        }
        for (const QPolygonF &area : shape.areas)
            painter.drawPolygon(view.map(area));
    }
    painter.restore();
}

} // namespace cadengine
