#pragma once

#include "render/curve.h"
#include "render/primitive.h"
#include "render/textitem.h"

#include <QPainterPath>
#include <QVector>

namespace cadengine {

class Drawing;
struct Entity;
struct Layer;

// One layout of a drawing flattened once into world-coordinate primitives
// with their colours and widths resolved, so that drawing a frame only
// culls and paints. Block references are expanded with their transforms;
// recursion, depth and size are bounded so a hostile drawing cannot exhaust
// memory or time.
class DisplayList {
public:
    // A linetype pattern with its scale applied, in world units.
    struct Dash {
        QVector<double> pattern;
        bool restart = false; // anew at every vertex
        bool operator==(const Dash &other) const {
            return restart == other.restart && pattern == other.pattern;
        }
    };

    void build(const Drawing &drawing, int layout);

    const QVector<Primitive> &primitives() const { return m_primitives; }
    const QVector<QPointF> &points() const { return m_points; }
    const QVector<QPainterPath> &paths() const { return m_paths; }
    const QVector<TextItem> &texts() const { return m_texts; }
    const QVector<Curve> &curves() const { return m_curves; }
    // Paper-space windows onto model space: where on paper, and model to paper.
    const QVector<QPair<QRectF, QTransform>> &viewports() const { return m_viewports; }
    const QVector<Dash> &dashes() const { return m_dashes; }
    QRectF bounds() const { return m_bounds; }
    // Why the list is not complete (a block that contains itself, a limit hit); empty when it is.
    QStringList notes() const { return m_notes; }

    static constexpr int maxPrimitives = 4000000;
    static constexpr int maxDepth = 32;
    static constexpr int maxArray = 10000;

private:
    struct Context {
        QTransform transform;
        QRgb byBlockColor = Primitive::foreground;
        int byBlockWeight = 0;
        int byBlockLayer = 0;
        int depth = 0;
    };

    void addBlock(int block, const Context &context);
    void addEntity(const Entity &entity, const Context &context);
    void addInsert(const Entity &entity, const Context &context, const Primitive &style);
    void addText(const Entity &entity, const Context &context, Primitive style);
    void addStroke(const QPolygonF &points, Primitive style);
    void addCurve(const Entity &entity, const Context &context, Primitive style);
    void addViewport(const Entity &entity, const Context &context, Primitive style);
    void addPolyline(const Entity &entity, const Context &context, Primitive style);
    quint16 dashOf(const Entity &entity, int layer, const Context &context, bool restart);
    void addArea(const QVector<QPolygonF> &loops, Primitive style);
    void add(Primitive primitive);
    Primitive style(const Entity &entity, const Context &context) const;
    QRgb layerColor(const Layer &layer) const;
    bool spent();
    void note(const QString &text);

    const Drawing *m_drawing = nullptr;
    QVector<Primitive> m_primitives;
    QVector<QPointF> m_points;
    QVector<QPainterPath> m_paths;
    QVector<TextItem> m_texts;
    QVector<Curve> m_curves;
    QVector<Dash> m_dashes;
    QVector<QPair<QRectF, QTransform>> m_viewports;
    QRectF m_bounds;
    QStringList m_notes;
    QVector<int> m_chain; // the blocks being expanded, outermost first
    qint64 m_work = 0;
};

} // namespace cadengine
