/*
 * Draws round avatars: draw fills a transparent square pixmap with a disc whose hue comes from a
 * hash of the nickname, then centres the initials in bold white text. initials splits the nickname
 * on whitespace, dots, underscores and hyphens and keeps the first code point of at most two
 * words, in upper case.
 */
#include "qavatar.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The same nickname always gets the same colour.
QColor colourOf(const QString &nickname) {
    // The hue falls in 0..359, while saturation and value are fixed, so avatars differ only in
    // hue.
    const int hue = static_cast<int>(qHash(nickname) % 360u);
    return QColor::fromHsv(hue, 140, 200);
}

// A whole code point, so that a character outside the BMP stays intact.
QString firstLetter(const QString &word) {
    // word is never empty here because the split in initials skips empty parts.
    return word.left(word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1);
}

} // namespace

QString QAvatar::initials(const QString &nickname) {
    // For example, "anna.li_w" splits into "anna", "li" and "w" and gives "AL"; a nickname made
    // only of separators gives an empty string.
    const QStringList words =
        nickname.split(QRegularExpression(QStringLiteral("[\\s._-]+")), Qt::SkipEmptyParts);
    QString letters;
    for (int i = 0; i < words.size() && i < 2; ++i)
        letters += firstLetter(words.at(i)).toUpper();
    return letters;
}

QPixmap QAvatar::draw(const QString &nickname, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(nickname));
    painter.drawEllipse(pixmap.rect());
    QFont font = painter.font();
    font.setBold(true);
    // At the default size of 64 the text is 25 pixels high; qMax keeps it at least 1 for tiny
    // sizes.
    font.setPixelSize(qMax(1, size * 2 / 5));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, initials(nickname));
    return pixmap;
}
