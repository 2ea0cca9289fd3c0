#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTransform>
#include <QVector>
#include <memory>

class QPainter;

namespace cadengine {

class DisplayList;
struct Primitive;
struct TextItem;

// Paints a display list through a view transform (world to pixels: a scale,
// y flipped, and a shift). It skips what lies outside the window or on
// hidden layers, draws what is smaller than a pixel as a dot and text too
// small to read as a line, gives curves as many segments as their size on
// screen needs, and draws lines of one pen together.
class Renderer {
public:
    void setList(const DisplayList *list);
    // Model space, for the viewports of a paper-space list.
    void setModel(const DisplayList *model) { m_model = model; }
    // Draws what falls into target (pixels), or the whole viewport when target is null.
    void paint(QPainter &painter, const QTransform &view, const QVector<bool> &shownLayers,
               const QColor &background, const QRectF &target = QRectF());
    // Every colour drawn as the foreground (black on paper), as printers plot.
    void setMonochrome(bool on) { m_monochrome = on; }
    // Primitives drawn in full in the last frame (not as dots, not culled).
    int drawn() const { return m_drawn; }

private:
    // Polylines waiting to be drawn with one pen.
    struct Batch {
        QVector<QPointF> points;
        QVector<int> counts;
    };

    QPointF toPixel(QPointF world) const { return QPointF(world.x() * m_sx + m_dx, world.y() * m_sy + m_dy); }
    Batch &batch(const Primitive &primitive);
    void flush(QPainter &painter);
    void setPen(QPainter &painter, QRgb color, int width);
    void stroke(const Primitive &primitive);
    // Adds a pixel polyline to the primitive's batch, cut into its linetype's dashes when it has one.
    void addLine(const Primitive &primitive, const QPointF *points, int count, double phase = 0);
    void curve(const Primitive &primitive);
    void arc(const Primitive &primitive, QPointF centre, QPointF u, QPointF v, double start, double sweep,
             double radius);
    double worldLength(const Primitive &primitive, double t) const;
    void area(QPainter &painter, const Primitive &primitive, const QTransform &view);
    bool greeked(const Primitive &primitive, const QTransform &view);
    void text(QPainter &painter, const Primitive &primitive, const QTransform &view);
    void viewport(QPainter &painter, const Primitive &primitive, const QTransform &view,
                  const QVector<bool> &shownLayers, const QColor &background);
    double lineWidth(const QString &line);
    QColor colorOf(QRgb color) const;

    const DisplayList *m_list = nullptr;
    const DisplayList *m_model = nullptr;
    std::unique_ptr<Renderer> m_inner; // draws model space into viewports
    QRectF m_target;
    double m_sx = 1, m_sy = -1, m_dx = 0, m_dy = 0;
    QFont m_font;
    double m_capHeight = 1.0;
    QHash<QString, double> m_widths; // line widths in cap heights
    QHash<quint64, Batch> m_batches;
    QVector<QPointF> m_line;    // scratch for a polyline being dashed
    QVector<quint64> m_pending; // batches with lines, in the order they were started
    QColor m_foreground;
    QRgb m_penColor = 0;
    int m_penWidth = -1;
    int m_drawn = 0;
    bool m_monochrome = false;
};

} // namespace cadengine
