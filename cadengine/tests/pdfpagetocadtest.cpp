/*
 * Tests the tool window that turns PDF pages into drawings, and the command and loader that reach
 * it. Each test writes small PDFs into its own temporary directory, points a PageToCadWindow at
 * one with setFile, may pick pages with choosePages, and starts importChosen, which completes
 * later and reports through the finished signal. The tests then check pageImported emissions (page
 * name and Drawing), results() lines, notice signals and isBusy. The editor tests run the
 * PagetoCAD command and check that each imported page becomes a drawing tab named after the page,
 * never after a real file.
 */
#include "io/drawingloader.h"
#include "io/pdf/pdfimporter.h"
#include "pdffixture.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/pagetocadwindow.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

void line(QPainter &painter) {
    // An 80 mm horizontal line, enough vector content for one entity.
    painter.drawLine(QPointF(100, 100), QPointF(900, 100));
}

void picture(QPainter &painter) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // Image only, so the page has no vector content.
    painter.drawImage(QRectF(100, 100, 500, 500), image);
}

// Reads the chosen pages and waits until the window is done.
bool importAndWait(PageToCadWindow &window) {
    // The spy is made before importChosen so an emission during the call is not missed.
    QSignalSpy done(&window, &PageToCadWindow::finished);
    window.importChosen();
    // Processes events for up to 20 seconds; returns false on timeout.
    return done.wait(20000);
}

class PageToCadTest : public testing::Test {
protected:
    QString pdf(const QString &name, const std::vector<pdffixture::Page> &pages) {
        return pdffixture::write(m_dir.filePath(name), pages);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PageToCadTest, ReadsTheChosenPagesIntoDrawings) {
    const QString file = pdf("two.pdf", {line, [](QPainter &p) {
                                             line(p);
                                             // Page 2 holds a line and a circle, so its drawing
                                             // must have two entities.
                                             p.drawEllipse(QPointF(500, 500), 100, 100);
                                         }});
    QWidget frame;
    PageToCadWindow window(&frame);
    ASSERT_TRUE(window.setFile(file));
    EXPECT_EQ(window.pageCount(), 2);
    // After setFile every page is chosen until choosePages narrows it.
    EXPECT_EQ(window.chosenPages(), QVector<int>({1, 2}));
    window.choosePages({2});
    QSignalSpy imported(&window, &PageToCadWindow::pageImported);
    ASSERT_TRUE(importAndWait(window));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0][0].toString(), PdfImporter::pageName(file, 2));
    EXPECT_EQ(imported[0][1].value<Drawing>().entityCount(), 2);
    EXPECT_TRUE(window.results().join('\n').contains("page 2: opened as"))
        << window.results().join('\n').toStdString();
    EXPECT_FALSE(window.isBusy());
}

TEST_F(PageToCadTest, SaysWhatCannotBeRead) {
    const QString scan = pdf("scan.pdf", {picture});
    const QString broken = pdffixture::save(m_dir.filePath("broken.pdf"), "%PDF-1.7\nnothing more\n");
    QWidget frame;
    PageToCadWindow window(&frame);
    QSignalSpy notices(&window, &PageToCadWindow::notice);
    // A file that fails to open leaves no pages and puts the reason in status().
    EXPECT_FALSE(window.setFile(broken));
    EXPECT_EQ(window.pageCount(), 0);
    EXPECT_TRUE(window.status().contains("is damaged"));

    ASSERT_TRUE(window.setFile(scan));
    QSignalSpy imported(&window, &PageToCadWindow::pageImported);
    ASSERT_TRUE(importAndWait(window));
    // The import still finishes, but an image-only page emits no pageImported, only one result
    // line and one notice.
    EXPECT_EQ(imported.size(), 0);
    ASSERT_EQ(window.results().size(), 1);
    EXPECT_TRUE(window.results()[0].contains("holds no vector content")) << window.results()[0].toStdString();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0][0].toString().contains("holds no vector content"));
}

TEST_F(PageToCadTest, ClosingTheWindowCancelsItsWork) {
    // Four pages, so the work is still under way when close() comes right after importChosen.
    const QString file = pdf("pages.pdf", {line, line, line, line});
    QWidget frame;
    PageToCadWindow window(&frame);
    ASSERT_TRUE(window.setFile(file));
    QSignalSpy imported(&window, &PageToCadWindow::pageImported);
    QSignalSpy done(&window, &PageToCadWindow::finished);
    window.show();
    window.importChosen();
    EXPECT_TRUE(window.isBusy());
    window.close();
    // Closing still ends with exactly one finished signal, no page imported and a last result
    // saying the work was cancelled.
    QTRY_COMPARE(done.size(), 1);
    EXPECT_EQ(imported.size(), 0);
    EXPECT_FALSE(window.isBusy());
    EXPECT_TRUE(window.results().last().contains("cancelled"));
}

TEST_F(PageToCadTest, TheCommandOpensTheToolWhosePagesBecomeTabs) {
    const QString file = pdf("sheet.pdf", {line, line});
    CadEditorWidget editor;
    editor.engine().runCommand("PagetoCAD");
    auto *window = editor.engine().frameWindow()->findChild<PageToCadWindow *>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(editor.commandLine()->history().contains("not available"));

    // First import takes both pages (the default choice), the second only page 1; the repeat gets
    // the suffix " (2)", giving three drawings.
    ASSERT_TRUE(window->setFile(file));
    ASSERT_TRUE(importAndWait(*window));
    window->choosePages({1});
    ASSERT_TRUE(importAndWait(*window));
    QStringList files;
    for (const DrawingInfo &drawing : editor.engine().drawings())
        files << drawing.file;
    const QString first = PdfImporter::pageName(file, 1);
    EXPECT_EQ(files, QStringList({first, PdfImporter::pageName(file, 2), first + " (2)"}));
    for (const QString &name : files)
        EXPECT_FALSE(QFileInfo::exists(name));
    // Tabs show the file name and page, not the full path.
    EXPECT_EQ(editor.tabs()->tabText(0), QFileInfo(file).fileName() + " - page 1");

    editor.engine().runCommand("PagetoCAD");
    // Running the command again reuses the open window instead of making a second.
    EXPECT_EQ(editor.engine().frameWindow()->findChildren<PageToCadWindow *>().size(), 1);
    editor.engine().frameWindow()->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PageToCadTest, TheEnginesToolsReadEachPageOfAPdf) {
    const QString file = pdf("sheets.pdf", {line, line, picture});
    CadEditorWidget editor;
    // DrawingLoader brings in a PDF as one drawing per page, keeping the image-only third page as
    // an empty drawing with a note.
    const LoadedDrawings loaded = DrawingLoader::load(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    ASSERT_EQ(loaded.drawings.size(), 3);
    EXPECT_EQ(loaded.drawings[1].entityCount(), 1);
    EXPECT_TRUE(loaded.drawings[2].notes.join(' ').contains("holds no vector content"));
}
