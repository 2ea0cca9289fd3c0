#pragma once

#include "render/displaylist.h"
#include "render/renderer.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;

namespace cadengine {

class Drawing;

// The surface a drawing is drawn on: one layout of it at a time, with wheel
// zoom about the cursor, pan by middle-button drag (or space and left
// drag, or left drag in pan mode) and the cursor's drawing coordinates.
class DrawingViewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DrawingViewCanvas(const Drawing &drawing, QWidget *parent = nullptr);

    void setBackground(const QColor &color);
    QColor background() const { return m_background; }

    int layout() const { return m_layout; }
    void setLayout(int index);
    const DisplayList &displayList() const;

    bool isLayerShown(int layer) const { return m_shown.value(layer, true); }
    void setLayerShown(int layer, bool shown);

    void zoomExtents();
    // factor > 1 zooms in, keeping the drawing point under pixel where it is.
    void zoomAt(QPointF pixel, double factor);
    void setPanMode(bool on);
    // A window being dragged is dropped without choosing anything.
    void cancelChoosing();
    bool panMode() const { return m_panMode; }
    // Moves the drawing by that many pixels.
    void panBy(QPointF pixels);
    // Draws the next frame from scratch instead of reusing the last one.
    void redraw();
    // The drawing's entities changed: what is drawn is built again, the view stays.
    void rebuild();
    // Painted over every frame, in pixels, with the frame's drawing-to-pixel transform (the selection).
    void setOverlay(std::function<void(QPainter &, const QTransform &)> overlay) {
        m_overlay = std::move(overlay);
    }

    // Pixels per drawing unit, and the mapping between the two.
    double scale() const { return m_scale; }
    QTransform transform() const;
    QPointF toWorld(QPointF pixel) const;
    QPointF toPixel(QPointF world) const;
    int drawnLastFrame() const { return m_renderer.drawn(); }

signals:
    void cursorMoved(QPointF world);
    void viewChanged();
    // A left click, and a window dragged with the left button (leftwards: crossing), in drawing units.
    void clicked(QPointF world, Qt::KeyboardModifiers modifiers);
    void windowChosen(QRectF world, bool crossing, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Where each layout was looked at, so switching back finds it as left.
    struct Place {
        double scale = 0; // 0: not fitted yet
        QPointF centre;
    };

    QRectF extents() const;
    void updateCursor();
    void changed();
    void renderArea(QImage &image, const QRectF &area);
    void paintOverlay(QPainter &painter, const QTransform &view);
    void finishChoosing(QMouseEvent *event);

    const Drawing &m_drawing;
    QVector<std::shared_ptr<DisplayList>> m_lists;
    QVector<Place> m_places;
    QVector<bool> m_shown;
    Renderer m_renderer;
    // The last frame, and the view it shows: a pan only draws what comes into view.
    QImage m_frame;
    QTransform m_frameView;
    bool m_frameValid = false;
    QColor m_background = Qt::black;
    int m_layout = 0;
    double m_scale = 1.0;
    QPointF m_centre;
    bool m_fitPending = true;
    bool m_panMode = false;
    bool m_spaceHeld = false;
    bool m_panning = false;
    QPointF m_panFrom;
    std::function<void(QPainter &, const QTransform &)> m_overlay;
    bool m_choosing = false; // the left button is down for a click or a window
    QPointF m_chooseFrom;
    QPointF m_chooseTo;
};

} // namespace cadengine
