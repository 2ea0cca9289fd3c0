#pragma once

#include "core/drawing.h"

#include <QWidget>

class QAction;

namespace cadengine {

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

public slots:
    void zoomExtents();
    void zoomIn();
    void zoomOut();
    void setPanMode(bool on);
    void togglePanMode();
    void showLayers(bool visible);
    void toggleLayers();

signals:
    // An entry of the view's context menu was chosen.
    void contextEntry(const QString &caption, const QString &handle);
    void closeRequested();
    // The user picked another layout; it becomes current right after.
    void layoutAboutToChange(const QString &name);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *addEntry(const QString &caption);
    void buildEntries();
    void buildLayout();

    QString m_file;
    QString m_guid;
    Drawing m_drawing;
    DrawingViewCanvas *m_canvas;
    LayerPanel *m_layerPanel;
    LayoutBar *m_layoutBar;
    StatusLine *m_statusLine;
    QAction *m_panAction = nullptr;
    QAction *m_layersAction = nullptr;
};

} // namespace cadengine
