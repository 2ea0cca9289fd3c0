#pragma once

#include <QByteArray>
#include <QString>

namespace cadengine {

// A ribbon button added by the host. Type 1 is a large button (32 x 32
// icon), any other type a small one (16 x 16).
struct MenuButton {
    QString caption;
    QString toolBar;
    QString page;
    int type = 3;
    QByteArray icon; // the decoded image file, empty for none
    QString handle;

    bool isLarge() const { return type == 1; }
};

} // namespace cadengine
