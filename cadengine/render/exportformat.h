#pragma once

#include <QList>
#include <QString>

namespace cadengine {

// A target of conversion: raster images, SVG, PDF or DXF.
class ExportFormat {
public:
    enum Kind { Png, Jpeg, Bmp, Svg, Pdf, Dxf };

    ExportFormat(Kind kind = Pdf) : m_kind(kind) {}

    // "png", "jpeg" or "jpg", "bmp", "svg", "pdf", "dxf", any case; false for anything else.
    static bool parse(const QString &name, ExportFormat &format);
    static QList<ExportFormat> all();

    Kind kind() const { return m_kind; }
    // As shown to the user: "PNG", "JPEG" ...
    QString name() const;
    // The file suffix, without dot.
    QString suffix() const;
    bool isImage() const { return m_kind == Png || m_kind == Jpeg || m_kind == Bmp; }
    // A size in pixels (images, SVG) rather than a paper (PDF) applies.
    bool hasPixelSize() const { return isImage() || m_kind == Svg; }

    bool operator==(const ExportFormat &other) const { return m_kind == other.m_kind; }
    bool operator!=(const ExportFormat &other) const { return m_kind != other.m_kind; }

private:
    Kind m_kind;
};

} // namespace cadengine
