#pragma once

#include <QRectF>
#include <QString>

namespace cadengine {

// The header variables the viewer uses.
struct DrawingHeader {
    QString version;  // $ACADVER, e.g. "AC1015"
    QString codePage; // $DWGCODEPAGE, e.g. "ANSI_936"
    int units = 0;    // $INSUNITS
    QRectF extents;   // $EXTMIN / $EXTMAX; null when absent
    double linetypeScale = 1.0; // $LTSCALE
};

} // namespace cadengine
