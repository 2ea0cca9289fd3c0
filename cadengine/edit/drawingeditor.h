#pragma once

#include "edit/entitypicker.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <QVector>

class QPainter;

namespace cadengine {

class Drawing;

// Editing one open drawing: the selection in the layout on show, deleting
// it, undo and redo, and saving as DXF. Changed means "differs from the
// file": an edit not undone since the last save.
class DrawingEditor : public QObject {
    Q_OBJECT
public:
    DrawingEditor(Drawing &drawing, const QString &file, QObject *parent = nullptr);
    ~DrawingEditor() override;

    QString file() const { return m_file; }
    // A drawing not saved anywhere yet (new), or read from a file that cannot be written back (DWG, PDF).
    bool needsName() const;
    void setUntitled(bool untitled) { m_untitled = untitled; }

    // The block (model or a paper space) that selection and deletion apply to.
    void setBlock(int block);
    int block() const { return m_block; }

    // add: toggles the entity at the point instead of replacing the selection.
    void selectAt(QPointF point, double tolerance, bool add = false);
    // crossing: entities touching the window count too, not only those inside it.
    void selectWindow(const QRectF &window, bool crossing, bool add = false);
    void clearSelection();
    // Every entity of the block that can be picked.
    void selectAll();
    QVector<int> selection() const { return m_selection; }

    bool deleteSelection();
    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Writes the drawing to its own file, or to path, which it then belongs to.
    bool save(QString &error);
    // version: "2018", "R12", ...; empty keeps the drawing's own.
    bool saveAs(const QString &path, QString &error, const QString &version = QString());
    // What the last save had to change for its version (R12 holds less), one line each.
    const QStringList &conversions() const { return m_conversions; }

    // Draws the selection over a frame drawn with that view transform.
    void paintSelection(QPainter &painter, const QTransform &view);

signals:
    // The entities changed: what is drawn must be built again.
    void drawingChanged();
    void selectionChanged();
    void modifiedChanged(bool modified);
    void fileChanged(const QString &file);

private:
    void setSelection(QVector<int> selection);
    // A block reference is selected with the attributes that follow it.
    QVector<int> withAttributes(const QVector<int> &indices) const;
    int ownerOf(int index) const;
    void entitiesChanged();

    Drawing &m_drawing;
    QString m_file;
    QStringList m_conversions;
    bool m_untitled = false;
    int m_block = 0;
    QVector<int> m_selection; // ascending
    EntityPicker m_picker;
    QUndoStack m_undo;
};

} // namespace cadengine
