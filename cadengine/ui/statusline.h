#pragma once

#include <QLabel>

namespace cadengine {

// The cursor's drawing coordinates, with the drawing's units.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(int units, QWidget *parent = nullptr);

    void showPosition(QPointF world);

    // The name of an $INSUNITS value; empty when unitless or unknown.
    static QString unitName(int units);

private:
    QString m_unit;
};

} // namespace cadengine
