/*
 * Maps export kinds to display names and file suffixes and parses user-typed names back into a
 * kind, matching either the suffix or the display name regardless of case.
 */
#include "render/exportformat.h"

namespace cadengine {

bool ExportFormat::parse(const QString &name, ExportFormat &format) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("jpg")) {
        format = ExportFormat(Jpeg);
        return true;
    }
    // Tried in the order all() returns them; the first match wins.
    for (const ExportFormat &candidate : all()) {
        if (candidate.suffix() == key || candidate.name().toLower() == key) {
            format = candidate;
            return true;
        }
    }
    return false;
}

QList<ExportFormat> ExportFormat::all() {
    return {ExportFormat(Png), ExportFormat(Jpeg), ExportFormat(Bmp),
            ExportFormat(Svg), ExportFormat(Pdf),  ExportFormat(Dxf)};
}

QString ExportFormat::name() const {
    // Indexed by Kind, so both arrays must follow the enum's order.
    static const char *const names[] = {"PNG", "JPEG", "BMP", "SVG", "PDF", "DXF"};
    return QLatin1String(names[m_kind]);
}

QString ExportFormat::suffix() const {
    static const char *const suffixes[] = {"png", "jpg", "bmp", "svg", "pdf", "dxf"};
    return QLatin1String(suffixes[m_kind]);
}

} // namespace cadengine
