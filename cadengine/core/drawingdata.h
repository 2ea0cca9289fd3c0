#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

namespace cadengine {

// The model-space geometry a view draws, in drawing units. Curves are
// already flattened into polylines.
struct DrawingData {
    QVector<QLineF> lines;
    QVector<QPolygonF> polylines;
    int skipped = 0; // entities this reader does not draw yet

    bool isEmpty() const { return lines.isEmpty() && polylines.isEmpty(); }

    QRectF bounds() const {
        QRectF box;
        for (const QLineF &line : lines)
            box |= QRectF(line.p1(), line.p2()).normalized();
        for (const QPolygonF &polyline : polylines)
            box |= polyline.boundingRect();
        return box;
    }
};

} // namespace cadengine
