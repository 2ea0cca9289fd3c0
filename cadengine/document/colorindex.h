#pragma once

#include <QRgb>

namespace cadengine {

// The AutoCAD colour index (ACI): 1..255 to RGB. Index 7 is white here;
// a view draws it in the colour that stands out against its background.
class ColorIndex {
public:
    static QRgb rgb(int index);
};

} // namespace cadengine
