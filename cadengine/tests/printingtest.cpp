// Printing what is on show: a paper-space layout at its own size, the model
// fitted inside the margins, everything black when asked, and a preview.
#include "io/pdf/pdfimporter.h"
#include "toolfixtures.h"
#include "ui/batchprintwindow.h"
#include "render/drawingexporter.h"
#include "render/drawingpainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace toolfixtures;

namespace {

// Model: 10 x 5 units; paper space: 100 x 50 mm, in red.
std::shared_ptr<const Drawing> sheet() {
    QTemporaryDir dir;
    const QByteArray red = "1";
    const QString path = write(dir.path(), "sheet.dxf",
                               drawing(line(0, 0, 10, 0, {{62, red}}) + line(0, 0, 0, 5, {{62, red}}) +
                                           line(20, 30, 120, 30, {{67, "1"}, {62, red}}) +
                                           line(20, 30, 20, 80, {{67, "1"}, {62, red}}),
                                       variable("$INSUNITS", 70, "4")));
    LoadedDrawings loaded = DrawingLoader::load(path);
    EXPECT_TRUE(loaded.ok()) << qPrintable(loaded.error);
    return std::make_shared<const Drawing>(loaded.drawings.value(0));
}

// Prints through the batch printing window into a PDF file and returns its path.
QString printed(const QTemporaryDir &out, int layout, double margin, bool monochrome = false) {
    QWidget frame;
    BatchPrintWindow window(&frame);
    window.addDrawing("sheet.dxf", sheet(), layout, "Layout1");
    window.setOutputFolder(out.path());
    PageSetup page = window.page();
    page.orientation = PageSetup::Portrait;
    window.setPage(page);
    window.marginBox()->setValue(margin);
    window.monochromeBox()->setChecked(monochrome);
    QSignalSpy finished(&window, &BatchWindow::finished);
    EXPECT_TRUE(window.start());
    EXPECT_TRUE(finished.wait(20000));
    EXPECT_EQ(window.failures(), 0) << qPrintable(window.results().join("\n"));
    return out.filePath("sheet.pdf");
}

// The width of what a PDF page shows, in millimetres, as read back.
double printedWidth(const QString &pdf) {
    Drawing page;
    QString error;
    EXPECT_TRUE(PdfImporter::read(pdf, 1, page, error)) << qPrintable(error);
    return DrawingPainter(page).bounds().width();
}

} // namespace

TEST(Printing, APaperLayoutAtItsSizeTheModelFittedInsideTheMargins) {
    const struct {
        int layout;
        double margin;
        double widthMm;
    } cases[] = {
        {1, 10, 100}, // the layout's own 100 mm
        {1, 30, 100},
        {0, 10, 190}, // 210 mm less the margins
        {0, 30, 150},
    };
    for (const auto &c : cases) {
        QTemporaryDir out;
        const QString pdf = printed(out, c.layout, c.margin);
        EXPECT_EQ(pdfPages(readAll(pdf)), QList<QSizeF>{QSizeF(595, 842)});
        EXPECT_NEAR(printedWidth(pdf), c.widthMm, 0.5) << "layout " << c.layout << ", margin " << c.margin;
    }
}

TEST(Printing, MonochromePrintsEveryColourBlack) {
    // A stroke colour set to pure red, as Qt's PDF writer states it.
    const QRegularExpression red(R"((^|\s)1 0 0 (SC|SCN|RG)\b)");
    for (const bool monochrome : {false, true}) {
        QTemporaryDir out;
        const QByteArray content = pdfContent(readAll(printed(out, 0, 10, monochrome)));
        EXPECT_EQ(QString::fromLatin1(content).contains(red), !monochrome) << "monochrome " << monochrome;
        EXPECT_GE(pdfSegments(readAll(out.filePath("sheet.pdf"))), 2);
    }
}

TEST(Printing, ThePreviewShowsThePageAsItWillPrint) {
    QWidget frame;
    BatchPrintWindow window(&frame);
    EXPECT_EQ(window.preview(), nullptr) << "nothing to show";
    window.addDrawing("sheet.dxf", sheet(), 1, "Layout1");
    QPrintPreviewDialog *preview = window.preview();
    ASSERT_NE(preview, nullptr);
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(pages, nullptr);
    QTRY_COMPARE(pages->pageCount(), 1);
    EXPECT_TRUE(preview->isVisible());
    preview->close();
}
