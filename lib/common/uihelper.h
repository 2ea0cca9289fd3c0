#pragma once

#include <QString>
#include <QtGlobal>

// Screen scale factor and style-sheet loading. One process-wide factor,
// fixed at start-up from the first screen's DPI, scales pixel font sizes in
// every style sheet and pixel arithmetic in code. GUI thread only.

// Sets the factor from the first screen; no screen leaves it at 1.0.
void initScaleFactor();

// The factor (1.0, 1.25, 1.5, 1.75 or 2.0) that a logical DPI maps to.
float scaleFactorForDpi(qreal dpi);

float scaleFactor();
// For tests and start-up code that already knows the factor.
void setScaleFactor(float factor);

// value * factor in single precision, truncated toward zero.
int scaled(int value);

// Scales every "font-size: Npx;" for N in 26, 24, 22, 20, 18, 16, 15, 14, 13, 12.
void scaleFontSizes(QString &styleSheet);
QString scaledStyleSheet(const QString &styleSheet);

// The file's UTF-8 text with scaled font sizes; empty when it cannot be opened.
QString readStyleSheet(const QString &path);

// Replaces every case-sensitive occurrence, left to right; inserted text is
// not searched again. An empty pattern changes nothing.
void replaceAll(QString &text, const QString &pattern, const QString &replacement);

class QWidget;
// Moves a window to the middle of another window when that one is shown,
// else to the middle of the screen's free area; never off its top left.
void centreWindow(QWidget *window, const QWidget *over = nullptr);
