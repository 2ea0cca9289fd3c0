/*
 * Tests the hidden tool frame that owns the batch convert and batch print windows, and how those
 * windows behave: progress text, one result line per drawing, cancelling across parallel jobs, the
 * question before replacing outputs, and printing the open drawing. Answer installs a prompt
 * answerer and Jobs sets the job count, and each undoes its change in its destructor, so a test
 * must keep them alive until its work has ended. Drawings are written into an "in" folder of a
 * temporary directory, and outputs are checked in "out".
 */
#include "ui/toolframe.h"
#include "io/drawingloader.h"
#include "io/dxfreader.h"
#include "io/jobcount.h"
#include "io/outputfile.h"
#include "toolfixtures.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprintwindow.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace toolfixtures;

namespace {

// Answers the tools' questions for as long as it lives.
struct Answer {
    explicit Answer(QMessageBox::StandardButton button) {
        // The lambda captures this, so the Answer must stay where it is while it is installed;
        // each question's text is recorded in asked, and the fixed button is returned.
        Prompt::setAnswerer([this, button](const QString &text, QMessageBox::StandardButtons) {
            asked << text;
            return button;
        });
    }
    // Clearing the answerer keeps a later prompt from calling into this destroyed object.
    ~Answer() { Prompt::setAnswerer(nullptr); }
    QStringList asked;
};

// Writes count drawings of lineCount lines into dir/in and returns their paths in order; count 2
// gives d0.dxf and d1.dxf.
QStringList drawings(const QTemporaryDir &dir, int count, int lineCount = 3) {
    QDir().mkpath(dir.filePath("in"));
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << write(dir.filePath("in"), QStringLiteral("d%1.dxf").arg(i), lines(lineCount));
    return files;
}

// True when any file in folder carries OutputFile's temporary prefix, meaning an output was left
// unfinished.
bool halfWritten(const QString &folder) {
    for (const QString &name : filesIn(folder)) {
        if (name.startsWith(OutputFile::tempPrefix()))
            return true;
    }
    return false;
}

// The number of jobs the tools use, for as long as it lives.
struct Jobs {
    explicit Jobs(int jobs) { JobCount::set(jobs); }
    // Sets the count back to 0 so later tests don't inherit it.
    ~Jobs() { JobCount::set(0); }
};

} // namespace

// Each batch command must add exactly one tool window of its own kind, visible and top-level,
// while the frame stays hidden and untitled with class name TFrameWindow; a repeated Batch must
// neither add a window nor report that it is unavailable.
TEST(ToolFrame, TheBatchCommandsOpenToolWindowsOwnedByTheHiddenFrame) {
    CadEditorWidget editor;
    editor.show();
    for (const char *command : {"Batch", "BatchPrint"})
        editor.engine().runCommand(command);
    auto *frame = qobject_cast<ToolFrame *>(editor.engine().frameWindow());
    ASSERT_TRUE(frame);
    const QList<QWidget *> tools = frame->toolWindows();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_TRUE(qobject_cast<BatchConvertWindow *>(tools[0]) || qobject_cast<BatchConvertWindow *>(tools[1]));
    EXPECT_TRUE(qobject_cast<BatchPrintWindow *>(tools[0]) || qobject_cast<BatchPrintWindow *>(tools[1]));
    for (QWidget *tool : tools)
        EXPECT_TRUE(tool->isVisible() && tool->isWindow());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().isEmpty());
    EXPECT_EQ(frame->property("windowClassName").toString(), "TFrameWindow");
    editor.engine().runCommand("Batch");
    EXPECT_EQ(frame->toolWindows().size(), 2) << "the open window comes forward, no second one";
    EXPECT_FALSE(editor.commandLine()->history().contains("not available"));
}

TEST(ToolFrame, ClosingTheFrameClosesItsToolsAndCancelsTheirWork) {
    QTemporaryDir dir;
    ToolFrame frame;
    BatchConvertWindow *window = frame.batchConversion();
    // 40 drawings of 3000 lines each give the conversion enough work that it is still running when
    // the frame closes.
    window->addFiles(drawings(dir, 40, 3000));
    window->setOutputFolder(dir.filePath("out"));
    window->setFormat(ExportFormat(ExportFormat::Png));
    ToolFrame::present(window);
    ASSERT_TRUE(window->start());
    EXPECT_TRUE(window->isRunning()) << "the work runs off the user interface's thread";
    // close must block until the worker has stopped, so isRunning is already false on the next
    // line.
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isRunning()) << "the close waited for the work to end";
    // Events are handled before the results are read, so results delivered through the event loop
    // are in the list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->results().last().endsWith("cancelled")) << window->results().join("\n").toStdString();
    // Fewer than 40 outputs shows the run was cut short, and no temporary file shows that
    // cancelled drawings left nothing partial.
    EXPECT_LT(filesIn(dir.filePath("out")).size(), 40);
    EXPECT_FALSE(halfWritten(dir.filePath("out")));
    EXPECT_TRUE(frame.close()) << "closing again is harmless";
}

TEST(BatchWindow, ConvertsWithProgressAndOneLinePerDrawing) {
    Jobs jobs(1); // one at a time, so every count between shows on the bar
    QTemporaryDir dir;
    drawings(dir, 2);
    // A file that is not a drawing makes the third result a failure, so the run ends with one
    // failure and only two outputs.
    write(dir.filePath("in"), "damaged.dxf", "\x01\x02 not a drawing");
    ToolFrame frame;
    BatchConvertWindow *window = frame.batchConversion();
    window->addFiles({dir.filePath("in")});
    ASSERT_EQ(window->inputCount(), 3) << "a folder adds its drawings";
    window->setOutputFolder(dir.filePath("out"));
    window->setFormat(ExportFormat(ExportFormat::Svg));
    QSignalSpy finished(window, &BatchWindow::finished);
    QStringList shown;
    // Records the bar text at every positive value; with one job the first text is "1/3, … left"
    // and the last is "3/3".
    QObject::connect(window->progressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value > 0)
            shown << window->progressBar()->text();
    });
    ASSERT_TRUE(window->start());
    // While the run goes on, start is disabled and cancel is enabled.
    EXPECT_FALSE(window->startButton()->isEnabled());
    EXPECT_TRUE(window->cancelButton()->isEnabled());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(window->progressBar()->value(), window->progressBar()->maximum());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith("1/3, ") && shown.first().endsWith(" left"))
        << shown.first().toStdString();
    EXPECT_EQ(shown.last(), "3/3");
    EXPECT_EQ(window->progressBar()->maximum(), 3);
    ASSERT_EQ(window->results().size(), 3);
    // Results follow the input order: d0, d1, then damaged.dxf.
    EXPECT_TRUE(window->results()[0].endsWith("d0.svg"));
    EXPECT_TRUE(window->results()[1].endsWith("d1.svg"));
    EXPECT_TRUE(window->results()[2].contains("damaged.dxf: failed:"));
    EXPECT_EQ(window->failures(), 1);
    EXPECT_EQ(filesIn(dir.filePath("out")), (QStringList{"d0.svg", "d1.svg"}));
}

TEST(BatchWindow, CancelFinishesTheDrawingsInProgressOnAllJobsAndKeepsThem) {
    Jobs jobs(2);
    // Drawings that wait at the gate once started, so the test knows which are in progress.
    QSemaphore started, gate;
    // Registers a loader for .gate files that signals started, blocks on gate and then reads the
    // sibling .dxf, so the test can hold exactly two conversions in progress.
    DrawingLoader::registerLoader("gate", [&](const QString &path, QVector<Drawing> &read, QString &error) {
        started.release();
        gate.acquire();
        Drawing drawing;
        if (!DxfReader::read(path + ".dxf", drawing, error))
            return false;
        read << drawing;
        return true;
    });
    QTemporaryDir dir;
    QStringList inputs = drawings(dir, 4);
    // Prepending g1 and then g0 makes the inputs g0, g1, d0…d3, six in all.
    for (const QString name : {"g1.gate", "g0.gate"}) {
        write(dir.filePath("in"), name + ".dxf", lines(2));
        inputs.prepend(write(dir.filePath("in"), name, "read through its .dxf twin"));
    }
    ToolFrame frame;
    BatchConvertWindow *window = frame.batchConversion();
    window->addFiles(inputs);
    window->setOutputFolder(dir.filePath("out"));
    window->setFormat(ExportFormat(ExportFormat::Pdf));
    QSignalSpy finished(window, &BatchWindow::finished);
    ASSERT_TRUE(window->start());
    // With two jobs both gate drawings must start within 30 s; cancel comes while they are
    // blocked, and only then does the gate let them finish.
    const bool bothStarted = started.tryAcquire(2, 30000);
    window->cancel();
    gate.release(2);
    EXPECT_TRUE(bothStarted) << "two drawings are converted at once";
    const bool ended = finished.wait(30000);
    // Unregistering before the assert means a failed assert can't leave the loader registered for
    // other tests.
    DrawingLoader::unregisterLoader("gate");
    ASSERT_TRUE(ended);
    const QStringList results = window->results();
    // Drawings in progress at the cancel finish and keep their PDFs, and the four not yet started
    // are reported as cancelled.
    ASSERT_EQ(results.size(), 6) << results.join("\n").toStdString();
    EXPECT_TRUE(results[0].endsWith("g0.pdf") && results[1].endsWith("g1.pdf"))
        << results.join("\n").toStdString();
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(results[i].endsWith("cancelled")) << results[i].toStdString();
    EXPECT_EQ(filesIn(dir.filePath("out")), (QStringList{"g0.pdf", "g1.pdf"}));
}

TEST(BatchWindow, AsksBeforeReplacingOutputs) {
    // Each case pairs the answer to the replace question with whether start succeeds and whether
    // the existing d0.pdf is overwritten: No runs but keeps it, Yes replaces it, Cancel doesn't
    // start.
    const struct {
        QMessageBox::StandardButton answer;
        bool started;
        bool replaced;
    } cases[] = {
        {QMessageBox::No, true, false},
        {QMessageBox::Yes, true, true},
        {QMessageBox::Cancel, false, false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("out"));
        // The file holds "mine", so a replaced file is recognised by its starting with %PDF.
        const QString existing = write(dir.filePath("out"), "d0.pdf", "mine");
        ToolFrame frame;
        BatchPrintWindow *window = frame.batchPrinting();
        window->addFiles(drawings(dir, 1));
        window->setOutputFolder(dir.filePath("out"));
        Answer answer(c.answer);
        QSignalSpy finished(window, &BatchWindow::finished);
        EXPECT_EQ(window->start(), c.started);
        // Exactly one question is asked, and it names the existing file's path.
        ASSERT_EQ(answer.asked.size(), 1);
        EXPECT_TRUE(answer.asked.first().contains(existing));
        if (c.started) {
            ASSERT_TRUE(finished.wait(30000));
        }
        EXPECT_EQ(readAll(existing).startsWith("%PDF"), c.replaced);
        EXPECT_FALSE(halfWritten(dir.filePath("out")));
    }
}

// printCurrent opens the print window with the loaded drawing as its only input, and the PDF must
// hold at least the four segments written.
TEST(BatchWindow, PrintsTheOpenDrawingAsShown) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    DrawingInfo info;
    QString error;
    ASSERT_TRUE(editor.engine().load(write(dir.path(), "a.dxf", lines(4)), info, error));
    editor.engine().printCurrent();
    auto *frame = qobject_cast<ToolFrame *>(editor.engine().frameWindow());
    BatchPrintWindow *window = frame->batchPrinting();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->inputCount(), 1);
    window->setOutputFolder(dir.filePath("out"));
    QSignalSpy finished(window, &BatchWindow::finished);
    ASSERT_TRUE(window->start());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_GE(pdfSegments(readAll(dir.filePath("out/a.pdf"))), 4);
}
