#pragma once

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <vector>

// PDF files drawn with Qt's PDF writer on letter-size pages without margins
// (792 points, 279.4 mm high), at 0.1 mm a painter unit: painter point
// (x, y) lands on the page at (x / 10, 279.4 - y / 10) millimetres. The pen
// starts cosmetic (the thinnest line): Qt writes other thin pens as filled
// outlines of the stroke, not as strokes.
namespace pdffixture {

using Page = std::function<void(QPainter &)>;

constexpr double pageHeight = 279.4;

inline QPointF onPage(double x, double y) {
    return QPointF(x / 10, pageHeight - y / 10);
}

inline QString write(const QString &path, const std::vector<Page> &pages) {
    QPdfWriter writer(path);
    writer.setResolution(254);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.setPen(QPen(Qt::black, 0));
        pages[i](painter);
        painter.restore();
    }
    return path;
}

inline QByteArray content(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString save(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace pdffixture
