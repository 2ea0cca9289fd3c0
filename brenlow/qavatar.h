#pragma once

#include <QPixmap>
#include <QString>

// A round avatar showing the initials of a nickname on a colour of its own.
class QAvatar {
public:
    // Up to two letters: the first of the first two words, upper case.
    static QString initials(const QString &nickname);
    static QPixmap draw(const QString &nickname, int size = 64);
};
