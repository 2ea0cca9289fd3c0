#pragma once

#include <QStringList>
#include <QTransform>

namespace cadengine {

// A text ready to draw: placement maps the text's own coordinates (x along
// the baseline, y up, one unit = the height of a capital letter) to world
// coordinates, with the anchor at the origin.
struct TextItem {
    QTransform placement;
    QStringList lines;
    quint8 halign = 0;    // 0 left, 1 centre, 2 right
    quint8 valign = 0;    // 0 baseline, 1 bottom, 2 middle, 3 top
    bool block = false;   // multiline text: valign places the whole block
    double fitLength = 0; // > 0: stretched to this length along the baseline
    double lineSpacing = 5.0 / 3.0;

    // Where line i's baseline lies.
    double baseline(int line) const {
        const double below = 0.3; // descenders, in cap heights
        if (!block) {
            static const double single[] = {0.0, below, -0.5, -1.0};
            return single[valign & 3] - line * lineSpacing;
        }
        const double total = 1.0 + (lines.size() - 1) * lineSpacing;
        const double first = valign == 3 ? -1.0 : valign == 2 ? total / 2.0 - 1.0 : total - 1.0;
        return first - line * lineSpacing;
    }

    // Where a line of that width starts.
    double left(double width) const { return halign == 1 ? -width / 2.0 : halign == 2 ? -width : 0.0; }
};

} // namespace cadengine
