/*
 * Shows the cursor's drawing coordinates to four decimals, followed by the unit name, which is
 * looked up once at construction.
 */
#include "ui/statusline.h"

namespace cadengine {

StatusLine::StatusLine(int units, QWidget *parent) : QLabel(parent), m_unit(unitName(units)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized to a sample line with six-digit negative coordinates and a unit, so typical values fit
    // without the label resizing.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("X -000000.0000  Y -000000.0000  mm")));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void StatusLine::showPosition(QPointF world) {
    // Enough digits to tell points apart at any zoom a person uses.
    const auto number = [](double value) { return QString::number(value, 'f', 4); };
    QString text = QStringLiteral("X %1  Y %2").arg(number(world.x()), number(world.y()));
    if (!m_unit.isEmpty())
        text += QStringLiteral("  ") + m_unit;
    setText(text);
}

QString StatusLine::unitName(int units) {
    static const char *const names[] = {"",  "in", "ft", "mi", "mm",  "cm", "m",  "km", "µin", "mil", "yd",
                                        "Å", "nm", "µm", "dm", "dam", "hm", "Gm", "AU", "ly",  "pc"};
    // The code indexes the table directly: 4 gives "mm". Zero, negative codes and codes past the
    // last entry give an empty name.
    return units > 0 && units < int(sizeof(names) / sizeof(names[0])) ? QString::fromUtf8(names[units])
                                                                      : QString();
}

} // namespace cadengine
