#pragma once

#include <QRectF>
#include <QRgb>

namespace cadengine {

// One drawable piece of a display list, in world coordinates.
struct Primitive {
    enum Kind : quint8 {
        Stroke,   // a polyline: count points from first in DisplayList::points()
        Fill,     // a filled area: DisplayList::paths()[first]
        Pattern,  // a pattern-hatched area: DisplayList::paths()[first], outlined and shaded
        Dot,      // a point: DisplayList::points()[first]
        Text,     // DisplayList::texts()[first]
        Curve,    // DisplayList::curves()[first]
        Viewport, // model space seen through DisplayList::viewports()[first]
    };

    QRectF bounds;
    int first = 0;
    int count = 0;
    int layer = 0;
    QRgb color = 0; // fully transparent stands for the view's foreground colour
    Kind kind = Stroke;
    quint8 width = 0; // pixels; 0 is the thinnest line
    quint16 dash = 0;  // 1 + an index into DisplayList::dashes(); 0 draws solid

    static constexpr QRgb foreground = 0;
};

} // namespace cadengine
