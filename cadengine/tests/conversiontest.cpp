/*
 * Tests batch conversion and batch printing of drawings into output files. The checks cover that
 * every export format holds the drawing, that failures stay per file, that outputs are replaced or
 * skipped only as asked, that a cancel stops the run cleanly, and that parallel runs match serial
 * ones. They also cover multi-drawing inputs, page sizes when printing, loaders chosen by file
 * suffix, output name planning and the batch window. Shared helpers build an input folder, read
 * the statuses of a job and look for leftover temporary files. Loaders go into a global
 * DrawingLoader registry, so each test that registers one removes it afterwards.
 */
#include "io/drawingloader.h"
#include "io/dxfreader.h"
#include "io/outputfile.h"
#include "render/batchconversion.h"
#include "render/inputfiles.h"
#include "toolfixtures.h"
#include "io/outputfile.h"
#include "render/batchconversion.h"
#include "render/inputfiles.h"
#include "render/outputnames.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprinting.h"
#include "ui/batchprintwindow.h"
#include "ui/toolframe.h"

#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;
using namespace toolfixtures;

namespace {

// Only the input folder is created; tests that need the output folder to exist beforehand create
// it themselves.
struct Folders {
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    Folders() { QDir().mkpath(in); }
    QString add(const QString &name, const QByteArray &content) { return write(in, name, content); }
};

// Returns one status per input, in the order of the job's results.
QVector<FileResult::Status> statuses(const BatchJob &job) {
    QVector<FileResult::Status> list;
    for (const FileResult &result : job.results())
        list << result.status;
    return list;
}

// Temporary outputs carry OutputFile's prefix, so finding one after a run means a temporary file
// was left behind.
bool hasTemporaryFiles(const QString &folder) {
    for (const QString &name : filesIn(folder)) {
        if (name.startsWith(OutputFile::tempPrefix()))
            return true;
    }
    return false;
}

// Share of pixels darker than the white background.
double inked(const QImage &image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    }
    // For the 320 by 200 images used here there are 64000 pixels, so the bounds 0.001 and 0.2 mean
    // more than 64 and fewer than 12800 dark pixels.
    return double(dark) / (image.width() * image.height());
}

// Every conversion renders at 320 by 200. The job is set up before run(), and results are read
// right after run() returns.
void runConversion(BatchConversion &job, const QStringList &inputs, const QString &out, ExportFormat format) {
    ExportOptions options;
    options.format = format;
    options.imageSize = QSize(320, 200);
    job.setOptions(options);
    job.setOutputFolder(out);
    job.setInputs(inputs);
    job.run();
}

} // namespace

TEST(Conversion, EveryTargetHoldsTheDrawing) {
    // Each format gets fresh folders, so outputs from earlier formats cannot satisfy later checks.
    for (const ExportFormat &format : ExportFormat::all()) {
        SCOPED_TRACE(format.name().toStdString());
        Folders f;
        const QString kinds = f.add("kinds.dxf", everyKind());
        const QString fiveLines = f.add("lines.dxf", lines(5));
        BatchConversion job;
        runConversion(job, {kinds, fiveLines}, f.out, format);
        ASSERT_EQ(statuses(job), (QVector<FileResult::Status>{FileResult::Done, FileResult::Done}));
        // The second input is lines.dxf, so this is its first output file.
        const QString output = job.results()[1].outputs.value(0);
        EXPECT_EQ(output, QDir(f.out).filePath("lines." + format.suffix()));
        const QByteArray bytes = readAll(output);
        if (format.isImage()) {
            const QImage image(output);
            EXPECT_EQ(image.size(), QSize(320, 200));
            EXPECT_GT(inked(image), 0.001) << "the lines are drawn";
            EXPECT_LT(inked(image), 0.2) << "on a white background";
        } else if (format.kind() == ExportFormat::Svg) {
            EXPECT_TRUE(bytes.contains("viewBox=\"0 0 320 200\""));
            EXPECT_GE(bytes.count("<polyline") + bytes.count("<path"), 5) << "one path a line";
        } else if (format.kind() == ExportFormat::Pdf) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            EXPECT_EQ(pdfPages(bytes), (QList<QSizeF>{QSizeF(842, 595)})) << "A4, landscape as the drawing";
            EXPECT_GE(pdfSegments(bytes), 5) << "one segment a line at least";
        } else {
            for (const QString &source : {kinds, fiveLines}) {
                Drawing original, converted;
                QString error;
                ASSERT_TRUE(DxfReader::read(source, original, error));
                // The DXF output keeps its input's file name, so each target is that name inside
                // the output folder.
                const QString target = QDir(f.out).filePath(QFileInfo(source).fileName());
                ASSERT_TRUE(DxfReader::read(target, converted, error)) << error.toStdString();
                expectSameDrawing(original, converted);
            }
        }
        EXPECT_FALSE(hasTemporaryFiles(f.out));
    }
}

TEST(Conversion, AFailingDrawingDoesNotStopTheOthers) {
    Folders f;
    // The inputs are a valid drawing, bytes that are not DXF, a file that does not exist, and a
    // drawing cut after 120 bytes.
    const QStringList inputs = {f.add("a.dxf", lines(2)), f.add("damaged.dxf", "\x01\x02 not a drawing"),
                                f.in + "/missing.dxf", f.add("cut.dxf", lines(3).left(120))};
    BatchConversion job;
    runConversion(job, inputs, f.out, ExportFormat(ExportFormat::Png));
    // The cut file still counts as Done, because what could be read is converted; only two inputs
    // count as failures.
    EXPECT_EQ(statuses(job), (QVector<FileResult::Status>{FileResult::Done, FileResult::Failed,
                                                          FileResult::Failed, FileResult::Done}));
    EXPECT_EQ(job.failures(), 2);
    EXPECT_TRUE(job.results()[1].line().endsWith("damaged.dxf: failed: not a DXF drawing"))
        << job.results()[1].line().toStdString();
    EXPECT_TRUE(job.results()[2].line().contains("missing.dxf: failed: File not found"));
    EXPECT_TRUE(job.results()[3].line().contains("cut.png (the file ends before its end marker"))
        << "what could be read is converted, and the line says so";
    EXPECT_EQ(filesIn(f.out), (QStringList{"a.png", "cut.png"}));
}

TEST(Conversion, AnExistingOutputIsReplacedOnlyWhenAllowed) {
    for (const bool replace : {false, true}) {
        Folders f;
        const QString input = f.add("a.dxf", lines(2));
        QDir().mkpath(f.out);
        const QString existing = write(f.out, "a.png", "mine");
        BatchConversion job;
        job.setReplaceExisting(replace);
        // With no inputs, this run only sets the format and the folder, so existingOutputs can
        // predict a.png from the input path, whatever the replace flag.
        runConversion(job, {}, f.out, ExportFormat(ExportFormat::Png));
        EXPECT_EQ(job.existingOutputs({input}), QStringList{existing});
        runConversion(job, {input}, f.out, ExportFormat(ExportFormat::Png));
        EXPECT_EQ(statuses(job),
                  QVector<FileResult::Status>{replace ? FileResult::Done : FileResult::Skipped});
        // "mine" is not an image, so QImage is null only when the old file was kept.
        EXPECT_EQ(QImage(existing).isNull(), !replace);
        EXPECT_EQ(readAll(existing) == "mine", !replace);
        EXPECT_FALSE(hasTemporaryFiles(f.out));
    }
}

TEST(Conversion, ACancelFinishesTheDrawingAtHandAndStartsNoMore) {
    Folders f;
    const QStringList inputs = {f.add("a.dxf", lines(2)), f.add("b.dxf", lines(2)), f.add("c.dxf", lines(2))};
    BatchConversion job;
    // Cancelled while b is being converted: b is finished and kept, c not started.
    QObject::connect(&job, &BatchJob::fileStarted, [&job](int index) {
        if (index == 1)
            job.cancel();
    });
    runConversion(job, inputs, f.out, ExportFormat(ExportFormat::Pdf));
    EXPECT_EQ(statuses(job),
              (QVector<FileResult::Status>{FileResult::Done, FileResult::Done, FileResult::Cancelled}));
    EXPECT_EQ(filesIn(f.out), (QStringList{"a.pdf", "b.pdf"}));
}

TEST(Conversion, SkippingUpToDateOutputsKeepsNewerOnesAndRedoesOlderOnes) {
    const struct {
        const char *name;
        bool existing;
        int ageSeconds; // of the output, against its input
        bool overwrite;
        FileResult::Status status;
        bool kept;
    } cases[] = {
        {"newer output", true, -60, false, FileResult::Skipped, true},
        {"newer output, overwrite asked", true, -60, true, FileResult::Skipped, true},
        {"older output", true, 60, false, FileResult::Done, false},
        {"as old as the input", true, 0, false, FileResult::Done, false},
        {"no output", false, 0, false, FileResult::Done, false},
    };
    for (const auto &c : cases) {
        Folders f;
        const QString input = f.add("a.dxf", lines(2));
        QDir().mkpath(f.out);
        const QString output = QDir(f.out).filePath("a.png");
        if (c.existing) {
            write(f.out, "a.png", "mine");
            QFile file(output);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime inputTime = QFileInfo(input).lastModified();
            ASSERT_TRUE(
                file.setFileTime(inputTime.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
        }
        BatchConversion job;
        job.setSkipUpToDate(true);
        job.setReplaceExisting(c.overwrite);
        runConversion(job, {input}, f.out, ExportFormat(ExportFormat::Png));
        ASSERT_EQ(job.results().size(), 1);
        EXPECT_EQ(job.results()[0].status, c.status)
            << c.name << ": " << job.results()[0].line().toStdString();
        EXPECT_EQ(readAll(output) == "mine", c.kept) << c.name;
        EXPECT_EQ(QImage(output).isNull(), c.kept) << c.name;
        EXPECT_FALSE(hasTemporaryFiles(f.out)) << c.name;
    }
}

TEST(Conversion, ParallelJobsGiveTheSameResultsInTheSameOrder) {
    Folders f;
    QStringList inputs;
    for (int i = 0; i < 12; ++i)
        inputs << f.add(QStringLiteral("d%1.dxf").arg(i), lines(1 + i % 5));
    // Inserting at 5 and then at 8 leaves indices 0 to 4 unchanged and makes 14 inputs, two of
    // which fail.
    inputs.insert(5, f.add("damaged.dxf", "\x01 not a drawing"));
    inputs.insert(8, f.dir.filePath("missing.dxf"));
    QStringList lines[2];
    const int jobs[2] = {1, 3};
    for (int run = 0; run < 2; ++run) {
        BatchConversion job;
        job.setJobs(jobs[run]);
        QStringList delivered;
        // The handler records every finished file with its index and the total, so both runs must
        // report every input.
        QObject::connect(&job, &BatchJob::fileFinished, [&](int index, int total, const FileResult &r) {
            delivered << QStringLiteral("%1/%2 %3").arg(index).arg(total).arg(r.line());
        });
        runConversion(job, inputs, QDir(f.out).filePath(QString::number(run)),
                      ExportFormat(ExportFormat::Png));
        for (const FileResult &r : job.results())
            lines[run] << r.line().replace(QStringLiteral("/out/%1/").arg(run), QStringLiteral("/out/N/"));
        EXPECT_EQ(delivered.size(), inputs.size());
        EXPECT_EQ(job.failures(), 2);
        EXPECT_EQ(job.results()[0].entities, 1);
        EXPECT_EQ(job.results()[4].entities, 5);
    }
    EXPECT_EQ(lines[0], lines[1]);
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("d%1.png").arg(i);
        EXPECT_EQ(readAll(QDir(f.out).filePath("0/" + name)), readAll(QDir(f.out).filePath("1/" + name)))
            << name.toStdString();
    }
}

TEST(Conversion, AnInputOfSeveralDrawingsGivesPagesOrNumberedFiles) {
    // Removing ".two" from the path and adding "1.dxf" or "2.dxf" reads doc1.dxf and doc2.dxf next
    // to the input; if either fails, the whole load fails.
    DrawingLoader::registerLoader(
        ".two", [](const QString &path, QVector<Drawing> &drawings, QString &error) {
            for (const QString &page : {QStringLiteral("1"), QStringLiteral("2")}) {
                Drawing drawing;
                if (!DxfReader::read(path.left(path.size() - 4) + page + ".dxf", drawing, error))
                    return false;
                drawings << drawing;
            }
            return true;
        });
    Folders f;
    f.add("doc1.dxf", lines(1));
    f.add("doc2.dxf", lines(3));
    const QString input = f.add("doc.two", "two pages");
    BatchConversion pdf, png;
    runConversion(pdf, {input}, f.out, ExportFormat(ExportFormat::Pdf));
    runConversion(png, {input}, f.out, ExportFormat(ExportFormat::Png));
    DrawingLoader::unregisterLoader("two");
    EXPECT_EQ(pdfPages(readAll(QDir(f.out).filePath("doc.pdf"))).size(), 2);
    EXPECT_EQ(png.results().first().outputs.size(), 2);
    // PDF puts both drawings into one file as pages, while PNG writes one numbered file per
    // drawing.
    EXPECT_EQ(filesIn(f.out), (QStringList{"doc-page1.png", "doc-page2.png", "doc.pdf"}));
}

TEST(BatchPrinting, PrintsToPdfFilesOnThePaperAsked) {
    const struct {
        QPageSize::PageSizeId paper;
        PageSetup::Orientation orientation;
        double scale;
        QSizeF page;
    } cases[] = {
        {QPageSize::A4, PageSetup::Automatic, 0, {842, 595}},
        {QPageSize::A3, PageSetup::Portrait, 0, {842, 1191}},
        {QPageSize::A4, PageSetup::Portrait, 2.0, {595, 842}},
    };
    for (const auto &c : cases) {
        Folders f;
        BatchPrinting job;
        PageSetup page;
        page.pageSize = QPageSize(c.paper);
        page.orientation = c.orientation;
        page.scale = c.scale;
        job.setPage(page);
        job.setOutputFolder(f.out);
        job.setInputs({f.add("a.dxf", lines(5)), f.add("damaged.dxf", "nonsense")});
        job.run();
        EXPECT_EQ(statuses(job), (QVector<FileResult::Status>{FileResult::Done, FileResult::Failed}));
        const QByteArray pdf = readAll(QDir(f.out).filePath("a.pdf"));
        EXPECT_EQ(pdfPages(pdf), QList<QSizeF>{c.page});
        EXPECT_GE(pdfSegments(pdf), 5);
        // The damaged input leaves no file, so only a.pdf is present.
        EXPECT_EQ(filesIn(f.out), QStringList{"a.pdf"});
    }
}

TEST(BatchPrinting, OffersTheSystemsPrintersAndPdfFiles) {
    QWidget frame;
    BatchPrintWindow window(&frame);
    QComboBox *printers = window.printerBox();
    // The first entry is PDF files and then one entry per system printer; an empty printer name
    // stands for that first entry.
    ASSERT_EQ(printers->count(), 1 + QPrinterInfo::availablePrinterNames().size());
    EXPECT_EQ(printers->itemText(0), "Print to PDF files");
    EXPECT_TRUE(window.printer().isEmpty());
}

TEST(DrawingLoader, ReadsByTheFilesSuffix) {
    Folders f;
    const QString dxf = f.add("a.dxf", lines(2));
    const QString other = f.add("a.xyz", lines(2));
    const QString pages = f.add("a.pages", "three");
    // The loader is registered under "PAGES" but is expected to be listed as "pages" and removed
    // as ".pages". It gives three empty drawings without reading the file.
    DrawingLoader::registerLoader("PAGES", [](const QString &, QVector<Drawing> &drawings, QString &) {
        drawings.resize(3);
        return true;
    });
    const struct {
        QString path;
        int drawings;
        QString error;
    } cases[] = {
        {dxf, 1, QString()},
        {pages, 3, QString()},
        {other, 0, other + ": not a DXF drawing"},
        {f.in + "/none.dxf", 0, "File not found: " + f.in + "/none.dxf"},
    };
    for (const auto &c : cases) {
        const LoadedDrawings loaded = loadDrawingFile(c.path);
        EXPECT_EQ(loaded.drawings.size(), c.drawings) << c.path.toStdString();
        EXPECT_EQ(loaded.error, c.error);
        EXPECT_EQ(loaded.ok(), c.error.isEmpty());
    }
    EXPECT_TRUE(DrawingLoader::suffixes().contains("pages"));
    // a.xyz is left out because no loader handles its suffix.
    EXPECT_EQ(InputFiles::expand({f.in}), (QStringList{dxf, pages})) << "a folder: the drawings it can read";
    DrawingLoader::unregisterLoader(".pages");
    // Once the loader is removed, the .pages file no longer loads.
    EXPECT_FALSE(loadDrawingFile(pages).ok());
}

TEST(OutputNames, EveryInputGetsItsOwnName) {
    const struct {
        QVector<NamedInput> inputs;
        QStringList stems;
    } cases[] = {
        {{{"/d/a/plan.dwg", ""}, {"/d/b/plan.dwg", ""}}, {"a/plan", "b/plan"}},
        {{{"/d/plan.dxf", ""}, {"/d/plan.dwg", ""}}, {"plan.dxf", "plan.dwg"}},
        {{{"/d/x/a/plan.dxf", "/d/x"}, {"/d/x/b/plan.dxf", "/d/x"}, {"/d/x/plan.dxf", "/d/x"}},
         {"a/plan", "b/plan", "plan"}},
        {{{"/d/x/plan.dxf", "/d/x"}, {"/d/y/plan.dxf", "/d/y"}}, {"x/plan", "y/plan"}},
        {{{"/p/q/a/plan.dxf", ""}, {"/r/q/a/plan.dxf", ""}}, {"p/q/a/plan", "r/q/a/plan"}},
        {{{"/d/plan.dxf", ""}, {"/d/plan.dxf", ""}}, {"plan", "plan-2"}},
        {{{"/d/my.plan.dxf", ""}, {"/d/other.dxf", ""}}, {"my.plan", "other"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutputNames::plan(c.inputs), c.stems) << c.stems.join(", ").toStdString();
}

// In the batch window as in cadconvert: no output written over by another of the run, none counted if lost.
TEST(SameBaseName, TheBatchWindowKeepsEveryOutput) {
    Folders f;
    QDir().mkpath(f.in + "/a");
    QDir().mkpath(f.in + "/b");
    // A stand-in DWG reader: the tests have no DWG writer.
    DrawingLoader::registerLoader("dwg", [](const QString &path, QVector<Drawing> &drawings, QString &error) {
        QTemporaryDir copy;
        const QString dxf = copy.filePath("copy.dxf");
        Drawing drawing;
        if (!QFile::copy(path, dxf) || !DxfReader::read(dxf, drawing, error))
            return false;
        drawings << drawing;
        return true;
    });
    const QStringList inputs = {write(f.in + "/a", "plan.dxf", lines(2)),
                                write(f.in + "/b", "plan.dxf", lines(3)), f.add("plan.dxf", lines(4)),
                                f.add("plan.dwg", lines(5))};
    ToolFrame frame;
    BatchConvertWindow *window = frame.batchConversion();
    window->addFiles(inputs);
    window->setOutputFolder(f.out);
    window->setFormat(ExportFormat(ExportFormat::Svg));
    QSignalSpy finished(window, &BatchWindow::finished);
    ASSERT_TRUE(window->start());
    // The window runs its job without blocking, so the test waits up to 30 seconds for the
    // finished signal.
    ASSERT_TRUE(finished.wait(30000));
    DrawingLoader::unregisterLoader("dwg");
    EXPECT_EQ(window->failures(), 0) << window->results().join('\n').toStdString();
    QStringList written;
    // Hidden files are listed too, so a stray hidden file would break the expected list.
    QDirIterator it(f.out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(f.out).relativeFilePath(it.next());
    written.sort();
    // Both formats share the name, so every output keeps its input's suffix; folders part the rest.
    EXPECT_EQ(written, (QStringList{"a/plan.dxf.svg", "b/plan.dxf.svg", "in/plan.dxf.svg", "plan.dwg.svg"}))
        << window->results().join('\n').toStdString();
}
