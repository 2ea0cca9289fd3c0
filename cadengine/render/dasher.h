#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace cadengine {

// Cuts a polyline into the dashes of a linetype pattern (dash > 0, gap < 0,
// dot 0, all in the polyline's units). Only what falls inside the clip
// rectangle is produced, while the pattern's phase still advances over the
// rest, so a long line seen close up costs no more than its visible part.
class Dasher {
public:
    // Beyond this many dashes for one entity the pattern reads as a solid line anyway.
    static constexpr int maxDashes = 4000;

    // A repeat shorter than this many pixels shows as a solid line.
    static constexpr double minRepeat = 2.0;

    Dasher(const QVector<double> &pattern, const QRectF &clip);

    // Whether the dashes can be told apart at all.
    bool isVisible() const { return m_length >= minRepeat && m_dashes > 0; }
    // Dashes the visible part would have; restart begins the pattern anew at every vertex.
    double estimate(const QPointF *points, int count, bool restart) const;
    // Appends each dash as a polyline to points, its point count to counts.
    // phase: how far into the pattern the polyline starts.
    void dash(const QPointF *points, int count, bool restart, double phase, QVector<QPointF> &out,
              QVector<int> &counts);

private:
    bool clip(QPointF from, QPointF to, double &enter, double &leave) const;
    void walk(QPointF from, QPointF direction, double enter, double leave, double along);
    void close();

    QVector<double> m_pattern;
    double m_length = 0;
    int m_dashes = 0; // dashes and dots in one repeat
    QRectF m_clip;
    QVector<QPointF> *m_out = nullptr;
    QVector<int> *m_counts = nullptr;
    int m_countLimit = 0;  // a bound on the dashes one call makes, against a pattern of slivers
    int m_pieceStart = -1; // where the open dash begins in m_out; -1 when none is open
};

} // namespace cadengine
