#pragma once

#include "io/pdf/pdfglyph.h"

#include <QVector>

namespace cadengine {

// Merges glyphs, in the order the page shows them, into runs of text: a glyph
// that carries on where the last one ended, on its baseline, in its size,
// angle and colour, joins its run; a gap wider than a narrow space becomes a
// space, and a gap wider than a few letters starts a new run. A run is a
// PdfGlyph whose text is many characters, with the first glyph's origin.
class PdfTextRuns {
public:
    void add(const PdfGlyph &glyph);
    // The runs so far, leaving none.
    QVector<PdfGlyph> take();

private:
    bool continues(const PdfGlyph &glyph, double &gap) const;

    QVector<PdfGlyph> m_runs;
    QPointF m_end; // where the last run's next glyph would start
};

} // namespace cadengine
