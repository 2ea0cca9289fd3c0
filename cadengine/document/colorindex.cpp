#include "document/colorindex.h"

#include <array>

namespace cadengine {

namespace {

// 10..249 run through the hue circle in 15 degree steps; within each step of
// ten, pairs go darker (255, 204, 153, 127, 76) and the odd one is half
// saturated. Channels are cut, not rounded, as in the published table.
QRgb hueColor(int index) {
    static const double values[] = {255, 204, 153, 127, 76};
    const double hue = (index - 10) / 10 * 15 / 60.0; // in sixths of the circle
    const int shade = index % 10;
    const double value = values[shade / 2];
    const double low = shade % 2 ? value / 2 : 0.0;
    const int sector = int(hue);
    const double rising = low + (value - low) * (hue - sector);
    const double falling = value - (value - low) * (hue - sector);
    double r = 0, g = 0, b = 0;
    switch (sector % 6) {
    case 0:
        r = value, g = rising, b = low;
        break;
    case 1:
        r = falling, g = value, b = low;
        break;
    case 2:
        r = low, g = value, b = rising;
        break;
    case 3:
        r = low, g = falling, b = value;
        break;
    case 4:
        r = rising, g = low, b = value;
        break;
    default:
        r = value, g = low, b = falling;
        break;
    }
    return qRgb(int(r), int(g), int(b));
}

std::array<QRgb, 256> table() {
    std::array<QRgb, 256> colors{};
    const QRgb fixed[] = {qRgb(0, 0, 0),       qRgb(255, 0, 0),    qRgb(255, 255, 0), qRgb(0, 255, 0),
                          qRgb(0, 255, 255),   qRgb(0, 0, 255),    qRgb(255, 0, 255), qRgb(255, 255, 255),
                          qRgb(128, 128, 128), qRgb(192, 192, 192)};
    for (int i = 0; i < 10; ++i)
        colors[i] = fixed[i];
    for (int i = 10; i < 250; ++i)
        colors[i] = hueColor(i);
    const int greys[] = {51, 91, 132, 173, 214, 255};
    for (int i = 250; i < 256; ++i)
        colors[i] = qRgb(greys[i - 250], greys[i - 250], greys[i - 250]);
    return colors;
}

} // namespace

QRgb ColorIndex::rgb(int index) {
    static const std::array<QRgb, 256> colors = table();
    return colors[index >= 1 && index <= 255 ? index : 7];
}

} // namespace cadengine
