// cadconvert run as a program, the way scripts and servers run it: no
// display, one line per file, the exit code telling whether all went well.

#include "toolfixtures.h"

#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using namespace toolfixtures;

namespace {

// code stays -1 when the program did not finish in time or did not exit normally. out holds the
// lines of standard output, without empty ones.
struct Outcome {
    int code = -1;
    QStringList out;
    QString err;
};

Outcome cadconvert(const QStringList &arguments) {
    QProcess process;
    // The display variables are removed so the program runs with no display, as it does on a
    // server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(CADCONVERT_PROGRAM, arguments);
    Outcome run;
    // After 120 s the run is given up and returned with code -1 and no output.
    if (!process.waitForFinished(120000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The members are initialised in declaration order, so dir exists before in and out are derived
// from it. out is not created here.
struct Fixtures {
    QTemporaryDir dir;
    QString in = dir.filePath("drawings");
    QString out = dir.filePath("out");
    Fixtures() {
        QDir().mkpath(in);
        write(in, "a.dxf", lines(3));
        write(in, "b.dxf", everyKind());
        write(in, "notes.txt", "not a drawing, left alone");
    }
};

} // namespace

TEST(Cadconvert, ConvertsAFolderWithoutADisplay) {
    Fixtures f;
    const Outcome run = cadconvert({"--to", "png", "--size", "300x200", "-o", f.out, f.in});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // notes.txt is not counted, so there are two numbered lines and the summary.
    ASSERT_EQ(run.out.size(), 3) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out[0].startsWith("[1/2] ") && run.out[0].endsWith("a.png"));
    EXPECT_TRUE(run.out[1].startsWith("[2/2] ") && run.out[1].endsWith("b.png"));
    EXPECT_EQ(run.out[2], "2 converted, 0 skipped, 0 failed");
    EXPECT_EQ(QImage(QDir(f.out).filePath("a.png")).size(), QSize(300, 200));
    EXPECT_EQ(filesIn(f.out), (QStringList{"a.png", "b.png"}));
}

// Qt takes a path starting with ':' for a resource; such names are plain files here.
TEST(Cadconvert, NamesStartingWithAColonAreFilesAndFolders) {
    Fixtures f;
    QDir().mkpath(f.in + "/:sub");
    write(f.in + "/:sub", "c.dxf", lines(2));
    QFile top(f.in + "/:top.dxf"); // by hand: QDir::filePath would drop the folder too
    ASSERT_TRUE(top.open(QIODevice::WriteOnly));
    top.write(lines(2));
    top.close();
    const Outcome run = cadconvert({"--to", "png", "--size", "300x200", "-o", f.out, f.in});
    ASSERT_EQ(run.code, 0) << run.out.join('\n').toStdString() << run.err.toStdString();
    // Four drawings: a, b, :top and :sub/c.
    EXPECT_EQ(run.out.last(), "4 converted, 0 skipped, 0 failed");
    EXPECT_TRUE(QFileInfo::exists(f.out + "/:top.png"));
    EXPECT_TRUE(QFileInfo::exists(f.out + "/:sub/c.png"));
}

TEST(Cadconvert, ReportsAFailingFileAndExitsNonZero) {
    Fixtures f;
    // The folder gives a, b and broken, and the missing file is a fourth input. That makes four
    // lines plus the summary, and any failure makes the exit code 1. A3 is 842 × 1191 points.
    write(f.in, "broken.dxf", "AutoCAD Binary DXF\r\n\x1a");
    const Outcome run =
        cadconvert({"--to", "pdf", "--paper", "A3", "-o", f.out, f.in, f.dir.filePath("missing.dxf")});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.out.size(), 5) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out[2].startsWith("[3/4] ") && run.out[2].contains("broken.dxf: failed: "));
    EXPECT_TRUE(run.out[3].contains("missing.dxf: failed: "));
    EXPECT_EQ(run.out[4], "2 converted, 0 skipped, 2 failed");
    EXPECT_EQ(pdfPages(readAll(QDir(f.out).filePath("a.pdf"))), QList<QSizeF>{QSizeF(842, 1191)});
}

TEST(Cadconvert, LeavesExistingOutputsUnlessToldToOverwrite) {
    Fixtures f;
    QDir().mkpath(f.out);
    const QString existing = write(f.out, "a.svg", "mine");
    // An existing output is kept and reported as skipped, and the run still exits 0.
    Outcome run = cadconvert({"--to", "svg", "-o", f.out, f.in + "/a.dxf"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.value(0).contains("skipped")) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out.value(0).contains("--overwrite"));
    EXPECT_EQ(readAll(existing), "mine");
    run = cadconvert({"--to", "svg", "--overwrite", "-o", f.out, f.in + "/a.dxf"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(readAll(existing).contains("<svg"));
}

TEST(Cadconvert, RefusesWhatItCannotDo) {
    Fixtures f;
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"--to", "dwg", "-o", f.out, f.in}, "no DWG writer"},
        {{"--to", "tiff", "-o", f.out, f.in}, "unknown format"},
        {{"--to", "png", "--size", "big", "-o", f.out, f.in}, "--size"},
        {{"--to", "pdf", "--paper", "B52", "-o", f.out, f.in}, "unknown paper"},
        {{"--to", "pdf", f.in}, "-o FOLDER"},
        {{"--to", "pdf", "-o", f.out}, "name the drawings"},
        {{"--to", "pdf", "--jobs", "0", "-o", f.out, f.in}, "--jobs takes a number"},
        {{"--to", "pdf", "--jobs", "many", "-o", f.out, f.in}, "--jobs takes a number"},
        {{"--to", "pdf", "--report", f.dir.filePath("no/such/folder/r.csv"), "-o", f.out, f.in}, "--report"},
    };
    // Each bad command line must exit with code 2 and name its problem on standard error.
    for (const auto &c : cases) {
        const Outcome run = cadconvert(c.arguments);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    // None of the refused runs may create the output folder.
    EXPECT_FALSE(QFileInfo::exists(f.out)) << "nothing written";
}

TEST(Cadconvert, ConvertsADwgDrawingToPdfAndPng) {
    const QString sample = QStringLiteral(CADENGINE_DWG_FIXTURES "/example_2018.dwg");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no DWG samples at " CADENGINE_DWG_FIXTURES;
    QTemporaryDir out;
    for (const char *target : {"pdf", "png"}) {
        const Outcome run = cadconvert({"--to", target, "-o", out.path(), sample});
        ASSERT_EQ(run.code, 0) << target << ": " << run.out.join('\n').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out.last(), "1 converted, 0 skipped, 0 failed") << target;
    }
    EXPECT_FALSE(pdfPages(readAll(out.filePath("example_2018.pdf"))).isEmpty());
    EXPECT_FALSE(QImage(out.filePath("example_2018.png")).isNull());
}

namespace {

// The rows of a CSV file (RFC 4180), fields unquoted.
QList<QStringList> csvRows(const QString &text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A quote toggles quoting, and a doubled quote inside quotes gives one quote. A carriage
    // return outside quotes is dropped. Example: "a ""b""",c followed by a newline gives the
    // fields a "b" and c. A row ends only at a newline, so text after the last newline is not
    // returned.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // mid() gives an empty string at the end of the text, so a closing quote as the last
        // character is safe.
        if (quoted && c == '"' && text.mid(i + 1, 1) == "\"") {
            field += c;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (quoted || (c != ',' && c != '\r' && c != '\n')) {
            field += c;
        } else if (c == ',' || c == '\n') {
            row << field;
            field.clear();
            if (c == '\n') {
                rows << row;
                row.clear();
            }
        }
    }
    return rows;
}

QList<QStringList> report(const QString &path) {
    return csvRows(QString::fromUtf8(readAll(path)));
}

// Report rows by input, without the header.
QMap<QString, QStringList> rowsByInput(const QList<QStringList> &rows) {
    QMap<QString, QStringList> byInput;
    // The header row is dropped. A later row for the same input replaces an earlier one.
    for (const QStringList &row : rows.mid(1))
        byInput[row.value(0)] = row;
    return byInput;
}

QStringList drawingsIn(const QString &folder, int count, int lineCount) {
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << write(folder, QStringLiteral("d%1.dxf").arg(i, 4, 10, QLatin1Char('0')), lines(lineCount));
    return files;
}

QString shellQuoted(const QStringList &words) {
    QStringList quoted;
    for (QString word : words)
        quoted << "'" + word.replace("'", "'\\''") + "'";
    return quoted.join(' ');
}

} // namespace

TEST(Cadconvert, TwoJobsGiveTheSameOutputsAndLinesInTheSameOrderAsOne) {
    Fixtures f;
    // Twelve drawings plus a and b give 14 good inputs. With the damaged d0005x.dxf that makes 15
    // lines plus the summary.
    drawingsIn(f.in, 12, 40);
    write(f.in, "d0005x.dxf", "AutoCAD Binary DXF\r\n\x1a");
    QStringList lines[2];
    for (const int jobs : {1, 2}) {
        const QString out = f.out + QString::number(jobs);
        const Outcome run = cadconvert(
            {"--to", "png", "--size", "200x150", "--jobs", QString::number(jobs), "-o", out, f.in});
        EXPECT_EQ(run.code, 1) << "the damaged drawing failed";
        // The progress line must not appear when standard error is not a terminal.
        EXPECT_FALSE(run.err.contains("files/s"))
            << "no progress line off a terminal: " << run.err.toStdString();
        for (const QString &line : run.out)
            lines[jobs - 1] << QString(line).replace(out, "OUT");
    }
    ASSERT_EQ(lines[0].size(), 16) << lines[0].join('\n').toStdString();
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_TRUE(lines[0][8].contains("d0005x.dxf: failed: ")) << lines[0][8].toStdString();
    EXPECT_EQ(lines[0].last(), "14 converted, 0 skipped, 1 failed");
    const QStringList written = filesIn(f.out + "1");
    EXPECT_EQ(written.size(), 14);
    EXPECT_EQ(filesIn(f.out + "2"), written);
    // Outputs must be byte for byte the same whatever the number of jobs.
    for (const QString &name : written)
        EXPECT_EQ(readAll(f.out + "1/" + name), readAll(f.out + "2/" + name)) << name.toStdString();
}

TEST(Cadconvert, TheReportListsADamagedFileWithItsErrorWhileTheOthersConvert) {
    Fixtures f;
    const QString damaged = write(f.in, "broken.dxf", "AutoCAD Binary DXF\r\n\x1a");
    const QString odd = write(f.in, "plan, rev \"B\".dxf", lines(2));
    const QString reportFile = f.dir.filePath("report.csv");
    // The inputs are a, b, broken and the oddly named drawing, so four rows follow the header.
    const Outcome run = cadconvert({"--to", "pdf", "--jobs", "2", "--report", reportFile, "-o", f.out, f.in});
    EXPECT_EQ(run.code, 1);
    const QList<QStringList> rows = report(reportFile);
    ASSERT_EQ(rows.size(), 5) << readAll(reportFile).toStdString();
    EXPECT_EQ(rows[0], (QStringList{"input", "output", "status", "message", "seconds", "entities"}));
    const QMap<QString, QStringList> byInput = rowsByInput(rows);
    const QStringList broken = byInput.value(QFileInfo(damaged).filePath());
    ASSERT_EQ(broken.size(), 6) << readAll(reportFile).toStdString();
    EXPECT_EQ(broken[2], "failed");
    EXPECT_FALSE(broken[3].isEmpty()) << "the reader's message";
    // A failed input has no output path.
    EXPECT_TRUE(broken[1].isEmpty());
    const QStringList quoted = byInput.value(odd);
    ASSERT_EQ(quoted.size(), 6) << "a name with a comma and quotes stays one field";
    EXPECT_EQ(quoted[2], "done");
    // The odd drawing was written with lines(2), so it has 2 entities.
    EXPECT_EQ(quoted[5], "2");
    // The output path is absolute and keeps the comma and quotes of the input's name.
    EXPECT_EQ(quoted[1], QDir(f.out).absoluteFilePath("plan, rev \"B\".pdf"));
    EXPECT_TRUE(QFileInfo::exists(quoted[1]));
    for (const char *name : {"a.dxf", "b.dxf"}) {
        const QStringList row = byInput.value(f.in + "/" + name);
        EXPECT_EQ(row.value(2), "done") << name;
        EXPECT_GT(row.value(5).toInt(), 0) << name;
        EXPECT_GE(row.value(4).toDouble(), 0.0) << name;
    }
}

TEST(Cadconvert, AResumedRunConvertsOnlyWhatTheInterruptedOneLeft) {
    Fixtures f;
    const QString many = f.dir.filePath("many");
    drawingsIn(many, 150, 400);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    first.setProcessEnvironment(environment);
    // 150 drawings of 400 lines each, so the run is still going when the interrupt comes.
    first.start(CADCONVERT_PROGRAM, {"--to", "png", "--size", "400x300", "--jobs", "2", "--report",
                                     f.dir.filePath("first.csv"), "-o", f.out, many});
    // The first output on standard output marks a finished file, and the interrupt is sent then.
    ASSERT_TRUE(first.waitForReadyRead(60000)) << "the first file is done";
    ::kill(pid_t(first.processId()), SIGINT);
    ASSERT_TRUE(first.waitForFinished(120000));
    // 130 is 128 plus the number of SIGINT, the usual exit code for a program ended by it.
    EXPECT_EQ(first.exitCode(), 130) << "interrupted";
    const QString firstOut = QString::fromLocal8Bit(first.readAllStandardOutput());
    EXPECT_TRUE(firstOut.contains("not started (interrupted)")) << firstOut.toStdString();

    // Every input has its row: converted, or not started.
    const QMap<QString, QStringList> before = rowsByInput(report(f.dir.filePath("first.csv")));
    ASSERT_EQ(before.size(), 150);
    QStringList converted, notStarted;
    for (const QStringList &row : before)
        (row.value(2) == "done" ? converted : notStarted) << row.value(0);
    EXPECT_EQ(converted.size() + notStarted.size(), 150) << "nothing failed";
    ASSERT_FALSE(converted.isEmpty());
    ASSERT_FALSE(notStarted.isEmpty()) << "the interruption came before the end";
    // Only finished files may be present in the output folder.
    EXPECT_EQ(filesIn(f.out).size(), converted.size()) << "no half-written file";
    QMap<QString, QDateTime> times;
    for (const QString &name : filesIn(f.out))
        times[name] = QFileInfo(QDir(f.out).filePath(name)).lastModified();

    // The second run has no --jobs and uses --skip-existing. What the first run converted is
    // skipped, and the rest is converted.
    const Outcome second = cadconvert({"--to", "png", "--size", "400x300", "--skip-existing", "--report",
                                       f.dir.filePath("second.csv"), "-o", f.out, many});
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(
        second.out.last(),
        QStringLiteral("%1 converted, %2 skipped, 0 failed").arg(notStarted.size()).arg(converted.size()));
    const QMap<QString, QStringList> after = rowsByInput(report(f.dir.filePath("second.csv")));
    for (const QString &input : converted)
        EXPECT_EQ(after.value(input).value(2), "skipped") << input.toStdString();
    for (const QString &input : notStarted)
        EXPECT_EQ(after.value(input).value(2), "done") << input.toStdString();
    // Files kept from the first run must keep their modification times.
    for (auto it = times.begin(); it != times.end(); ++it)
        EXPECT_EQ(QFileInfo(QDir(f.out).filePath(it.key())).lastModified(), it.value())
            << "kept: " << it.key().toStdString();
    EXPECT_EQ(filesIn(f.out).size(), 150);
}

TEST(Cadconvert, ShowsProgressOnATerminalOnly) {
    // script(1) gives the program a terminal. With -q it prints no banner, -f flushes at once, -e
    // returns the program's exit code and -c runs the command, with the log sent to /dev/null.
    if (QStandardPaths::findExecutable("script").isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    Fixtures f;
    drawingsIn(f.in, 4, 20);
    QProcess terminal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    terminal.setProcessEnvironment(environment);
    // script runs the command through a shell, so every word is quoted.
    const QString command = shellQuoted({CADCONVERT_PROGRAM, "--to", "svg", "-o", f.out, f.in});
    terminal.start("script", {"-qfec", command, "/dev/null"});
    ASSERT_TRUE(terminal.waitForFinished(120000));
    const QString seen = QString::fromLocal8Bit(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << seen.toStdString();
    // Six files in all, a, b and the four d files, in the format ProgressEstimate::text() writes.
    EXPECT_TRUE(seen.contains(QRegularExpression("\\d+/6 files, [0-9.]+ files/s, [0-9:?]+ left")))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains("6 converted, 0 skipped, 0 failed"));
}

namespace {

// scripts/convert-cluster.sh with this machine as its only one, under a home of its own
// (GNU parallel keeps its state there).
Outcome convertCluster(const QTemporaryDir &dir, const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QDir().mkpath(dir.filePath("home"));
    // A home and config folder of its own keep GNU parallel's state out of the user's home.
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    process.setProcessEnvironment(environment);
    process.start(CONVERT_CLUSTER_SCRIPT,
                  QStringList{"-S", ":", "--cadconvert", CADCONVERT_PROGRAM} + arguments);
    Outcome run;
    // After 300 s the run is given up and returned with code -1.
    if (!process.waitForFinished(300000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Job numbers in a GNU parallel job log, one per run job.
QStringList jobsRun(const QString &joblog) {
    QStringList numbers;
    // After the header line, column 1 of the job log is the job number and column 7 the exit
    // value. Each job gives "number:exit", such as "3:1".
    for (const QString &line : QString::fromUtf8(readAll(joblog)).split('\n', Qt::SkipEmptyParts).mid(1))
        numbers << line.section('\t', 0, 0) + ":" + line.section('\t', 6, 6);
    return numbers;
}

bool haveParallel() {
    return !QStandardPaths::findExecutable("parallel").isEmpty();
}

} // namespace

TEST(ConvertCluster, ConvertsThroughGnuParallelAndResumesOnlyTheFailedDrawings) {
    if (!haveParallel())
        GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QString in = dir.filePath("archive"), out = dir.filePath("out");
    QDir().mkpath(in + "/sub");
    write(in, "a.dxf", lines(2));
    write(in + "/sub", "b.dxf", lines(3));
    write(in + "/sub", "c d.dxf", "AutoCAD Binary DXF\r\n\x1a");
    Outcome run = convertCluster(dir, {"-o", out, in});
    // The third job, "c d.dxf", is damaged and fails with exit 1, while the others give 0.
    EXPECT_NE(run.code, 0) << "a drawing failed";
    EXPECT_TRUE(run.out.join('\n').contains("c d.dxf: failed: ")) << run.out.join('\n').toStdString();
    EXPECT_FALSE(pdfPages(readAll(out + "/a.pdf")).isEmpty());
    EXPECT_FALSE(pdfPages(readAll(out + "/sub/b.pdf")).isEmpty()) << "the archive's folders are kept";
    EXPECT_EQ(jobsRun(out + "/.convert-cluster.joblog"), (QStringList{"1:0", "2:0", "3:1"}));
    const QDateTime first = QFileInfo(out + "/a.pdf").lastModified();

    // The damaged drawing is replaced with a good one, and --resume with no inputs reruns only the
    // failed job. That appends "3:0" and leaves a.pdf untouched.
    write(in + "/sub", "c d.dxf", lines(1));
    run = convertCluster(dir, {"-o", out, "--resume"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(jobsRun(out + "/.convert-cluster.joblog"), (QStringList{"1:0", "2:0", "3:1", "3:0"}))
        << "only the failed drawing ran again";
    EXPECT_FALSE(pdfPages(readAll(out + "/sub/c d.pdf")).isEmpty());
    EXPECT_EQ(QFileInfo(out + "/a.pdf").lastModified(), first);
    EXPECT_EQ(filesIn(in + "/sub"), (QStringList{"b.dxf", "c d.dxf"})) << "the inputs stay";
}

TEST(ConvertCluster, ConvertsTheSampleDwgDrawings) {
    if (!haveParallel())
        GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps.sh installs it)";
    const QStringList samples = {CADENGINE_DWG_FIXTURES "/example_2000.dwg",
                                 CADENGINE_DWG_FIXTURES "/2018_Text.dwg"};
    // Both samples must exist, otherwise the test is skipped.
    for (const QString &sample : samples) {
        if (!QFile::exists(sample))
            GTEST_SKIP() << "no DWG samples at " CADENGINE_DWG_FIXTURES;
    }
    QTemporaryDir dir;
    // Each output is named after its sample and written to out as a PNG.
    const Outcome run = convertCluster(dir, QStringList{"--to", "png", "-o", dir.filePath("out")} + samples);
    EXPECT_EQ(run.code, 0) << run.out.join('\n').toStdString() << run.err.toStdString();
    EXPECT_FALSE(QImage(dir.filePath("out/example_2000.png")).isNull());
    EXPECT_FALSE(QImage(dir.filePath("out/2018_Text.png")).isNull());
}
