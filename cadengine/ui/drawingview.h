#pragma once

#include "document/drawing.h"

#include <QWidget>
#include <functional>

class QAction;

namespace cadengine {

class DrawingEditor;
class DrawingViewCanvas;
class LayerPanel;
class LayoutBar;
class StatusLine;

// One open drawing: its canvas, a layer panel beside it, the layout tabs
// and the cursor coordinates below it. The slots are what the ribbon and
// the context menu bind to.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    DrawingView(const QString &file, Drawing drawing, QWidget *parent = nullptr);

    QString file() const { return m_file; }
    // The file name shown on the tab, marked when the drawing has changed since it was saved.
    QString title() const;
    QString guid() const { return m_guid; }
    const Drawing &drawing() const { return m_drawing; }

    void setBackground(const QColor &color);
    QList<QAction *> contextActions() const;

    int layout() const;
    QString layoutName() const;

    DrawingViewCanvas *canvas() const { return m_canvas; }
    LayerPanel *layerPanel() const { return m_layerPanel; }
    LayoutBar *layoutBar() const { return m_layoutBar; }
    StatusLine *statusLine() const { return m_statusLine; }
    // Checkable: left drag pans; the layer panel is shown.
    QAction *panAction() const { return m_panAction; }
    QAction *layersAction() const { return m_layersAction; }
    DrawingEditor *editor() const { return m_editor; }
    bool isModified() const;
    // Before a changed drawing is closed: true when it may close (saved, or the changes given up).
    bool confirmClose();

public slots:
    void zoomExtents();
    void zoomIn();
    void zoomOut();
    void setPanMode(bool on);
    void togglePanMode();
    void showLayers(bool visible);
    void toggleLayers();
    // Left clicks and drags select (pan mode off).
    void selectMode();
    void deleteSelection();
    void selectAll();
    // Esc: leaves pan mode, drops a window being dragged and the selection.
    void cancel();
    void undo();
    void redo();
    // Save asks for a DXF name when the drawing has none (new, or read from DWG or PDF).
    bool save();
    bool saveAs();

signals:
    // An entry of the view's context menu was chosen.
    void contextEntry(const QString &caption, const QString &handle);
    void closeRequested();
    // The user picked another layout; it becomes current right after.
    void layoutAboutToChange(const QString &name);
    // The title (file name, changed mark) is different now.
    void titleChanged();
    // Something the user should read in the command line.
    void notice(const QString &line);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *addEntry(const QString &caption);
    void buildEntries();
    void buildLayout();
    void buildEditing();
    void addShortcut(const QKeySequence &keys, std::function<void()> run);

    QString m_file;
    QString m_guid;
    Drawing m_drawing;
    DrawingViewCanvas *m_canvas;
    LayerPanel *m_layerPanel;
    LayoutBar *m_layoutBar;
    StatusLine *m_statusLine;
    DrawingEditor *m_editor;
    QAction *m_panAction = nullptr;
    QAction *m_layersAction = nullptr;
};

} // namespace cadengine
