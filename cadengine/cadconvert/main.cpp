// cadconvert: converts drawings (DXF, DWG, and whatever else the engine
// reads) into PDF, PNG, JPEG, BMP, SVG or DXF without a window.
//
//   cadconvert --to pdf|png|jpeg|bmp|svg|dxf [--size WxH] [--paper A4|A3|...]
//              [--orientation auto|portrait|landscape] [--overwrite]
//              [--jobs N] [--skip-existing] [--report FILE.csv]
//              -o OUTDIR FILE|FOLDER...
//
// One line per input file on standard output, in input order whatever the
// number of jobs, and a progress line on a terminal; the exit code is 0 when
// every file was converted or skipped, 1 when any failed, 2 when the command
// line is wrong, 130 when the run was interrupted.

#include "interruption.h"
#include "io/drawingloader.h"
#include "io/filenamecodec.h"
#include "io/jobcount.h"
#include "progressline.h"
#include "render/batchconversion.h"
#include "render/conversionreport.h"
#include "render/drawingexporter.h"
#include "render/inputfiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>

using namespace cadengine;

namespace {

enum Exit { Converted = 0, SomeFailed = 1, Usage = 2, Interrupted = 130 };

// Qt's remarks on the offscreen platform's set-up are no business of the user's.
void quietPlatformRemarks(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("QStandardPaths:")) ||
                                 message.contains(QLatin1String("does not support"))))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void say(FILE *stream, const QString &line) {
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A converter never shows a window, so it needs no display; fonts still come through the platform.
void prepareEnvironment(const char *argv0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt writes a PDF's date in local time, whose length depends on the zone; in UTC the same
    // drawing gives the same PDF wherever it is converted. Nothing the tool prints shows a time.
    qputenv("TZ", "UTC");
    // The DWG reader's script lies in the application folder, where this program is.
    if (qEnvironmentVariableIsEmpty("CADENGINE_DWG_SCRIPT")) {
        const QString script = QFileInfo(QString::fromLocal8Bit(argv0))
                                   .absoluteDir()
                                   .filePath(QStringLiteral("dwg/dwg2dxf.mjs"));
        if (QFileInfo::exists(script))
            qputenv("CADENGINE_DWG_SCRIPT", QFile::encodeName(script));
    }
}

void describe(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        QStringLiteral("Converts drawings (%1) to PDF, PNG, JPEG, BMP, SVG or DXF, one output file per "
                       "input, without a display.")
            .arg(DrawingLoader::suffixes().join(QStringLiteral(", ")).toUpper()));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("to"), QStringLiteral("The target format: pdf, png, jpeg, bmp, svg or dxf."),
         QStringLiteral("format")},
        {QStringLiteral("size"),
         QStringLiteral("Picture size for png, jpeg, bmp and svg (default 1920x1080)."),
         QStringLiteral("WxH")},
        {QStringLiteral("paper"),
         QStringLiteral("Paper for pdf: A4, A3, A2, A1, A0, Letter ... (default A4)."),
         QStringLiteral("name")},
        {QStringLiteral("orientation"), QStringLiteral("auto (as the drawing), portrait or landscape."),
         QStringLiteral("way")},
        {QStringLiteral("overwrite"),
         QStringLiteral("Replace output files that exist (they are skipped otherwise).")},
        {{QStringLiteral("j"), QStringLiteral("jobs")},
         QStringLiteral("Files converted at once (default: the number of cores, %1 here).")
             .arg(JobCount::machine()),
         QStringLiteral("N")},
        {QStringLiteral("skip-existing"),
         QStringLiteral("Keep outputs newer than their input (counted as skipped) and convert the rest, "
                        "replacing outputs older than their input: resumes an interrupted run.")},
        {QStringLiteral("report"),
         QStringLiteral("Write a CSV file with one row per input: input, output, status, message, "
                        "seconds, entities."),
         QStringLiteral("file")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("The folder the outputs go into."),
         QStringLiteral("folder")},
    });
    parser.addPositionalArgument(QStringLiteral("inputs"),
                                 QStringLiteral("Drawing files or folders of drawings."),
                                 QStringLiteral("FILE|FOLDER..."));
}

bool parseSize(const QString &text, QSize &size) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^\\s*(\\d{1,6})\\s*[xX*]\\s*(\\d{1,6})\\s*$")).match(text);
    if (!match.hasMatch())
        return false;
    size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}

bool parseOrientation(const QString &text, PageSetup::Orientation &orientation) {
    const QString key = text.trimmed().toLower();
    if (key == QLatin1String("auto") || key == QLatin1String("automatic"))
        orientation = PageSetup::Automatic;
    else if (key == QLatin1String("portrait"))
        orientation = PageSetup::Portrait;
    else if (key == QLatin1String("landscape"))
        orientation = PageSetup::Landscape;
    else
        return false;
    return true;
}

// The options as given, or a message saying what is wrong with them.
QString readOptions(const QCommandLineParser &parser, ExportOptions &options) {
    const QString target = parser.value(QStringLiteral("to"));
    if (target.isEmpty())
        return QStringLiteral("say which format to convert to with --to");
    if (target.compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(
            "there is no DWG writer for this platform, so drawings cannot be converted to DWG; "
            "convert them to DXF (--to dxf), which every DWG program opens");
    if (!ExportFormat::parse(target, options.format))
        return QStringLiteral("unknown format \"%1\"; use pdf, png, jpeg, bmp, svg or dxf").arg(target);
    if (parser.isSet(QStringLiteral("size"))) {
        QString problem;
        if (!parseSize(parser.value(QStringLiteral("size")), options.imageSize) ||
            !DrawingExporter::checkImageSize(options.imageSize, problem))
            return QStringLiteral("--size %1: %2")
                .arg(parser.value(QStringLiteral("size")),
                     problem.isEmpty() ? QStringLiteral("give width and height in pixels, as 1920x1080")
                                       : problem);
    }
    if (parser.isSet(QStringLiteral("paper")) &&
        !PageSetup::parsePaper(parser.value(QStringLiteral("paper")), options.page.pageSize))
        return QStringLiteral("unknown paper \"%1\"; use A4, A3, Letter ...")
            .arg(parser.value(QStringLiteral("paper")));
    if (parser.isSet(QStringLiteral("orientation")) &&
        !parseOrientation(parser.value(QStringLiteral("orientation")), options.page.orientation))
        return QStringLiteral("--orientation is auto, portrait or landscape");
    if (parser.isSet(QStringLiteral("report"))) {
        // Found out now, not after hours of converting.
        const QFileInfo report(parser.value(QStringLiteral("report")));
        if (report.fileName().isEmpty() || !report.absoluteDir().exists())
            return QStringLiteral("--report %1: give a file in a folder that exists")
                .arg(parser.value(QStringLiteral("report")));
    }
    if (parser.value(QStringLiteral("o")).isEmpty())
        return QStringLiteral("say where the outputs go with -o FOLDER");
    if (parser.positionalArguments().isEmpty())
        return QStringLiteral("name the drawings or folders to convert");
    return QString();
}

// The number of jobs asked for, the machine's cores when none was; 0 when the request is no number.
int readJobs(const QCommandLineParser &parser) {
    if (!parser.isSet(QStringLiteral("jobs")))
        return JobCount::machine();
    bool ok = false;
    const int jobs = parser.value(QStringLiteral("jobs")).trimmed().toInt(&ok);
    return ok && jobs >= 1 && jobs <= 1024 ? jobs : 0;
}

QString summary(const QVector<FileResult> &results) {
    int counts[4] = {0, 0, 0, 0};
    for (const FileResult &result : results)
        ++counts[result.status];
    QString text = QStringLiteral("%1 converted, %2 skipped, %3 failed")
                       .arg(counts[FileResult::Done])
                       .arg(counts[FileResult::Skipped])
                       .arg(counts[FileResult::Failed]);
    if (counts[FileResult::Cancelled] > 0)
        text += QStringLiteral(", %1 not started (interrupted)").arg(counts[FileResult::Cancelled]);
    return text;
}

bool writeReport(const QCommandLineParser &parser, const QVector<FileResult> &results) {
    if (!parser.isSet(QStringLiteral("report")))
        return true;
    ConversionReport report;
    for (const FileResult &result : results)
        report.add(result);
    QString error;
    if (report.write(parser.value(QStringLiteral("report")), error))
        return true;
    say(stderr, QStringLiteral("cadconvert: the report could not be written: %1").arg(error));
    return false;
}

int convert(const QCommandLineParser &parser, const ExportOptions &options) {
    const QVector<BatchSource> inputs = InputFiles::collect(parser.positionalArguments());
    if (inputs.isEmpty()) {
        say(stderr, QStringLiteral("cadconvert: no drawings found in %1")
                        .arg(parser.positionalArguments().join(QStringLiteral(", "))));
        return SomeFailed;
    }
    BatchConversion job;
    job.setOptions(options);
    job.setOutputFolder(QDir(parser.value(QStringLiteral("o"))).absolutePath());
    job.setReplaceExisting(parser.isSet(QStringLiteral("overwrite")));
    job.setSkipUpToDate(parser.isSet(QStringLiteral("skip-existing")));
    job.setJobs(JobCount::current());
    job.setSources(inputs);
    const QString hint = parser.isSet(QStringLiteral("skip-existing"))
                             ? QString()
                             : QStringLiteral(" (--overwrite replaces it)");
    ProgressLine progress;
    QObject::connect(&job, &BatchJob::fileFinished, [&](int index, int total, const FileResult &result) {
        progress.print(stdout,
                       QStringLiteral("[%1/%2] %3%4")
                           .arg(index + 1)
                           .arg(total)
                           .arg(result.line(), result.status == FileResult::Skipped ? hint : QString()));
    });
    QObject::connect(&job, &BatchJob::progressed, [&](int finished) { progress.update(finished); });
    Interruption::cancelOnSignal(&job);
    progress.start(job.count());
    job.run();
    progress.finish();
    Interruption::cancelOnSignal(nullptr);
    say(stdout, summary(job.results()));
    const bool reported = writeReport(parser, job.results());
    if (Interruption::happened())
        return Interrupted;
    return job.failures() > 0 || !reported ? SomeFailed : Converted;
}

} // namespace

int main(int argc, char **argv) {
    prepareEnvironment(argv[0]);
    qInstallMessageHandler(quietPlatformRemarks);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("cadconvert"));
    // Before the arguments are read: names that are not UTF-8 pass through unchanged.
    FileNameCodec::install();
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(QGuiApplication::arguments())) {
        say(stderr, QStringLiteral("cadconvert: %1\n\n%2").arg(parser.errorText(), parser.helpText()));
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        say(stdout, parser.helpText());
        return Converted;
    }
    ExportOptions options;
    const QString problem = readOptions(parser, options);
    if (!problem.isEmpty()) {
        say(stderr, QStringLiteral("cadconvert: %1").arg(problem));
        return Usage;
    }
    const int jobs = readJobs(parser);
    if (jobs == 0) {
        say(stderr, QStringLiteral("cadconvert: --jobs takes a number from 1 to 1024"));
        return Usage;
    }
    // One place for the count, so that pools sized by it (the DWG readers) agree with the threads.
    JobCount::set(jobs);
    return convert(parser, options);
}
