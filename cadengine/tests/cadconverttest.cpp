// cadconvert run as a program, the way scripts and servers run it: no
// display, one line per file, the exit code telling whether all went well.

#include "toolfixtures.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace toolfixtures;

namespace {

struct Outcome {
    int code = -1;
    QStringList out;
    QString err;
};

Outcome cadconvert(const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(CADCONVERT_PROGRAM, arguments);
    Outcome run;
    if (!process.waitForFinished(120000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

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
    ASSERT_EQ(run.out.size(), 3) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out[0].startsWith("[1/2] ") && run.out[0].endsWith("a.png"));
    EXPECT_TRUE(run.out[1].startsWith("[2/2] ") && run.out[1].endsWith("b.png"));
    EXPECT_EQ(run.out[2], "2 converted, 0 skipped, 0 failed");
    EXPECT_EQ(QImage(QDir(f.out).filePath("a.png")).size(), QSize(300, 200));
    EXPECT_EQ(filesIn(f.out), (QStringList{"a.png", "b.png"}));
}

TEST(Cadconvert, ReportsAFailingFileAndExitsNonZero) {
    Fixtures f;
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
    };
    for (const auto &c : cases) {
        const Outcome run = cadconvert(c.arguments);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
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
