#pragma once

#include "render/displaylist.h"
#include "render/renderer.h"

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <memory>

class QPainter;

namespace cadengine {

class Drawing;

// Draws one layout of a drawing onto any paint device (an image, SVG, PDF or
// a printer), fitted into a rectangle or at a scale. Uses no widgets, so it
// runs on worker threads.
class DrawingPainter {
public:
    explicit DrawingPainter(const Drawing &drawing, int layout = 0);

    // What is drawn, in drawing units; the header's extents when nothing is.
    QRectF bounds() const { return m_bounds; }
    bool isEmpty() const { return m_list.primitives().isEmpty(); }
    QStringList notes() const { return m_list.notes(); }
    // A paper-space layout, drawn in paper units.
    bool isPaperSpace() const { return m_paperSpace; }
    // Millimetres per drawing unit: 25.4 for a drawing in inches, else 1.
    double millimetresPerUnit() const { return m_mmPerUnit; }
    void setMonochrome(bool on) { m_renderer.setMonochrome(on); }

    // Drawing to device: the whole drawing fitted into target, centred, y up.
    QTransform fitTo(const QRectF &target) const;
    // Drawing to device at that many device units per drawing unit, centred in target.
    QTransform scaledTo(const QRectF &target, double unitsPerDrawingUnit) const;

    // Fills target with background (unless transparent) and draws into it.
    void paint(QPainter &painter, const QTransform &view, const QRectF &target, const QColor &background);

private:
    DisplayList m_list;
    std::unique_ptr<DisplayList> m_model; // what paper-space viewports look at
    Renderer m_renderer;
    QVector<bool> m_shown;
    QRectF m_bounds;
    bool m_paperSpace = false;
    double m_mmPerUnit = 1.0;
};

} // namespace cadengine
