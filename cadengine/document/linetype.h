#pragma once

#include <QString>
#include <QVector>

namespace cadengine {

// A simple linetype: pattern elements in drawing units, a dash > 0, a gap < 0,
// a dot 0. An empty pattern draws solid.
struct Linetype {
    QString name;
    QVector<double> pattern;
    double length = 0.0; // one repeat, the sum of the elements' absolute lengths
    // Text or shapes embedded in the pattern, which are not drawn.
    bool complex = false;

    bool isSolid() const { return pattern.isEmpty() || length <= 0; }
};

} // namespace cadengine
