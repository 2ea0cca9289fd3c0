/*
 * Checks DrawingLoader::load, which returns the drawings found in a file, one per PDF page in
 * these cases, or an error text. It also checks DrawingLoader::save. The table mixes PDFs under a
 * PDF suffix, a DXF suffix and no suffix, a DXF under an upper-case suffix, text that is not a
 * drawing, and a missing file, and compares each drawing count and error message.
 */
#include "io/drawingloader.h"
#include "document/drawing.h"
#include "dxftext.h"
#include "pdffixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// Writes a PDF with the given number of pages, each holding the same single line.
QString pdf(const QTemporaryDir &dir, const QString &name, int pages) {
    const pdffixture::Page line = [](QPainter &p) { p.drawLine(100, 100, 1500, 900); };
    return pdffixture::write(dir.filePath(name), std::vector<pdffixture::Page>(size_t(pages), line));
}

} // namespace

// The content decides where it is unmistakable; the suffix only otherwise.
TEST(DrawingLoader, PicksTheReaderByContentThenBySuffix) {
    QTemporaryDir dir;
    const QByteArray line = dxftext::object("LINE", {{10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}});
    const struct {
        QString path;
        int drawings;
        QString error;
    } table[] = {
        {pdf(dir, "page.pdf", 1), 1, ""},
        {pdf(dir, "misnamed.dxf", 2), 2, ""},
        {pdf(dir, "nosuffix", 1), 1, ""},
        {dxftext::write(dir, "plan.DXF", dxftext::drawing(line)), 1, ""},
        {dxftext::write(dir, "notes.txt", "x"), 0, dir.filePath("notes.txt") + ": not a DXF drawing"},
        {dir.filePath("missing.dwg"), 0, "File not found: " + dir.filePath("missing.dwg")},
    };
    // The two-page PDF named .dxf gives two drawings, so it was read as a PDF despite its suffix.
    for (const auto &row : table) {
        const LoadedDrawings loaded = DrawingLoader::load(row.path);
        EXPECT_EQ(loaded.drawings.size(), row.drawings) << row.path.toStdString();
        EXPECT_EQ(loaded.error, row.error) << row.path.toStdString();
    }
}

TEST(DrawingLoader, SavesDxfAndRefusesWhatItCannotWrite) {
    QTemporaryDir dir;
    const LoadedDrawings source = DrawingLoader::load(
        dxftext::write(dir, "in.dxf", dxftext::drawing(dxftext::object("POINT", {{10, "1"}, {20, "2"}}))));
    ASSERT_TRUE(source.ok()) << source.error.toStdString();
    QString error;
    // An upper-case .DXF suffix is saved and loads back as one drawing.
    EXPECT_TRUE(DrawingLoader::save(source.drawings.first(), dir.filePath("out.DXF"), error))
        << error.toStdString();
    EXPECT_EQ(DrawingLoader::load(dir.filePath("out.DXF")).drawings.size(), 1);

    EXPECT_FALSE(DrawingLoader::save(source.drawings.first(), dir.filePath("out.dwg"), error));
    EXPECT_TRUE(error.contains("saved as DXF only")) << error.toStdString();
    // A refused save must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.dwg")));
}
