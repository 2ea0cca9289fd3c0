#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QVector>

namespace cadengine {

class Drawing;

// Finds the entities of one block (a layout's space) at a point or in a
// window, in that block's coordinates. The shapes are made the first time
// they are asked for and kept until invalidate().
class EntityPicker {
public:
    // What an entity looks like for picking: lines to be near, areas to be inside.
    struct Shape {
        QRectF bounds;
        QVector<QPolygonF> lines;
        QVector<QPolygonF> areas;
    };

    void setBlock(const Drawing &drawing, int block);
    void invalidate() { m_built = false; }

    // The entity nearest to point within tolerance (drawing units), or -1.
    int pick(QPointF point, double tolerance);
    // Entities lying wholly inside the window.
    QVector<int> inside(const QRectF &window);
    // Entities inside or crossing the window.
    QVector<int> crossing(const QRectF &window);
    const Shape &shape(int entity);

private:
    void build();
    void index();
    QVector<int> candidates(const QRectF &area) const;
    Shape shapeOf(int entity, Drawing &alone);
    Shape listedShape(int entity, Drawing &alone);
    static double distance(const Shape &shape, QPointF point);
    static bool touches(const Shape &shape, const QRectF &window);

    const Drawing *m_drawing = nullptr;
    int m_block = 0;
    bool m_built = false;
    QVector<Shape> m_shapes;
    // A grid of cells over the block's extent, each listing the entities over it.
    QRectF m_extent;
    int m_columns = 1, m_rows = 1;
    QVector<QVector<int>> m_cells;
    QVector<int> m_large; // entities over too many cells to list in each
};

} // namespace cadengine
