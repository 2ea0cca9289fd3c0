#include "io/pdf/pdftextruns.h"

#include <cmath>

namespace cadengine {

namespace {

// In ems of the font: a word space is about a quarter to a third of one.
constexpr double spaceGap = 0.15;
constexpr double widestGap = 1.0;
constexpr double offBaseline = 0.2;

double angleBetween(double a, double b) {
    const double difference = std::fmod(std::abs(a - b), 360.0);
    return std::min(difference, 360.0 - difference);
}

} // namespace

void PdfTextRuns::add(const PdfGlyph &glyph) {
    if (glyph.text.isEmpty() || glyph.size <= 0)
        return;
    // Fonts share one blank glyph among tab, space and others; the file may name any of them.
    const bool blank = glyph.text.trimmed().isEmpty();
    double gap = 0;
    if (continues(glyph, gap)) {
        QString &text = m_runs.last().text;
        if ((blank || gap > spaceGap * glyph.size) && !text.endsWith(QLatin1Char(' ')))
            text += QLatin1Char(' ');
        if (!blank)
            text += glyph.text;
    } else if (blank) {
        return; // a blank does not start a run
    } else {
        m_runs << glyph;
    }
    m_end = glyph.origin + glyph.advance;
}

QVector<PdfGlyph> PdfTextRuns::take() {
    QVector<PdfGlyph> runs;
    runs.swap(m_runs);
    for (PdfGlyph &run : runs)
        run.text = run.text.trimmed();
    return runs;
}

bool PdfTextRuns::continues(const PdfGlyph &glyph, double &gap) const {
    if (m_runs.isEmpty())
        return false;
    const PdfGlyph &run = m_runs.last();
    if (std::abs(glyph.size - run.size) > 0.05 * run.size || angleBetween(glyph.angle, run.angle) > 1.0 ||
        glyph.color != run.color)
        return false;
    const double radians = run.angle * M_PI / 180.0;
    const QPointF along(std::cos(radians), std::sin(radians));
    const QPointF step = glyph.origin - m_end;
    gap = step.x() * along.x() + step.y() * along.y();
    const double across = along.x() * step.y() - along.y() * step.x();
    return std::abs(across) < offBaseline * run.size && gap > -0.5 * run.size && gap < widestGap * run.size;
}

} // namespace cadengine
