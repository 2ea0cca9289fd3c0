/*
 * Keeps one scale factor in a file-level variable that initScaleFactor or setScaleFactor writes
 * and that scaled and scaleFontSizes read. Style sheets are scaled by plain text replacement of
 * each listed pixel font-size declaration, largest size first; readStyleSheet and scaledStyleSheet
 * both go through scaleFontSizes. centreWindow places a window over a shown owner or over the
 * primary screen's free area.
 */
#include "uihelper.h"

#include "stringutils.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

float factor = 1.0f;

// Largest first, so that a size produced by scaling is never scaled again.
const int fontSizes[] = {26, 24, 22, 20, 18, 16, 15, 14, 13, 12};

QString fontSizeDeclaration(int size) {
    return QStringLiteral("font-size: %1px;").arg(size);
}

} // namespace

void initScaleFactor() {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    factor = scaleFactorForDpi(screens.first()->logicalDotsPerInch());
}

float scaleFactorForDpi(qreal dpi) {
    // The ratio is rounded to float before the double comparisons: 153.6 DPI
    // lands just above 1.6 and 172.8 DPI just below 1.8.
    const double ratio = static_cast<float>(dpi / 96.0);
    if (ratio < 1.1)
        return 1.0f;
    if (ratio < 1.4)
        return 1.25f;
    if (ratio < 1.6)
        return 1.5f;
    if (ratio < 1.8)
        return 1.75f;
    return 2.0f;
}

float scaleFactor() {
    return factor;
}

void setScaleFactor(float value) {
    factor = value;
}

int scaled(int value) {
    // At 1.75, 46 becomes 80.5 in float and the cast leaves 80.
    return static_cast<int>(static_cast<float>(value) * factor);
}

void scaleFontSizes(QString &styleSheet) {
    // With a factor of 1.0 each size would map to itself, so the replacements are skipped.
    if (floatEquals(factor, 1.0f, 1e-7f))
        return;
    for (int size : fontSizes)
        replaceAll(styleSheet, fontSizeDeclaration(size), fontSizeDeclaration(scaled(size)));
}

QString scaledStyleSheet(const QString &styleSheet) {
    QString copy = styleSheet;
    scaleFontSizes(copy);
    return copy;
}

QString readStyleSheet(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    scaleFontSizes(text);
    file.close();
    return text;
}

void replaceAll(QString &text, const QString &pattern, const QString &replacement) {
    if (pattern.isEmpty())
        return;
    text.replace(pattern, replacement, Qt::CaseSensitive);
}

void centreWindow(QWidget *window, const QWidget *over) {
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    const QPoint corner = area.center() - QPoint(window->width() / 2, window->height() / 2);
    // Only the top and left are clamped, so a window larger than the area starts at its corner and
    // may run past the right or bottom.
    window->move(qMax(corner.x(), area.left()), qMax(corner.y(), area.top()));
}
