#pragma once

#include <QPageSize>
#include <QString>

namespace cadengine {

// How a drawing is laid on paper: the sheet, which way up, and either fitted
// to the sheet or at a scale.
struct PageSetup {
    enum Orientation { Automatic, Portrait, Landscape };

    QPageSize pageSize{QPageSize::A4};
    Orientation orientation = Automatic;
    // Millimetres on paper per drawing unit; 0 fits the drawing to the sheet.
    double scale = 0.0;
    double marginMm = 10.0;
    // Every colour printed black, as plotters print drawings.
    bool monochrome = false;

    // "A4", "a3", "Letter" ...; false when the name is not a known paper.
    static bool parsePaper(const QString &name, QPageSize &size);
    // The papers offered in the tool windows.
    static QList<QPageSize> commonPapers();
    // Landscape when asked, or when automatic and the drawing is wider than high.
    bool landscapeFor(double width, double height) const {
        return orientation == Landscape || (orientation == Automatic && width > height);
    }
};

} // namespace cadengine
