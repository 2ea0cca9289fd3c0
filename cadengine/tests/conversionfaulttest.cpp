// cadconvert as a program against what goes wrong around it: a full disk,
// outputs that would land on inputs or on each other, folders it cannot
// read, names that are not UTF-8, pipes and devices given as drawings, names
// near the file system's limit, and output that must not change from run to
// run.

#include "toolfixtures.h"

#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace toolfixtures;

namespace {

struct Outcome {
    int code = -1;
    QStringList out;
    QString err;
    QString all() const { return out.join('\n') + '\n' + err; }
};

Outcome start(const QString &program, const QStringList &arguments,
              const QMap<QString, QString> &environment = {}) {
    QProcess process;
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_PRELOAD"})
        system.remove(name);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        system.insert(it.key(), it.value());
    process.setProcessEnvironment(system);
    process.start(program, arguments);
    Outcome run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

Outcome cadconvert(const QStringList &arguments, const QMap<QString, QString> &environment = {}) {
    return start(CADCONVERT_PROGRAM, arguments, environment);
}

QStringList formats() {
    return {"png", "jpeg", "bmp", "svg", "pdf", "dxf"};
}

QString suffixOf(const QString &format) {
    return format == "jpeg" ? "jpg" : format;
}

bool hasTemporaryFiles(const QString &folder) {
    for (const QString &name : filesIn(folder)) {
        if (name.startsWith(".cadengine-"))
            return true;
    }
    return false;
}

struct Folder {
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    Folder() {
        QDir().mkpath(in);
        QDir().mkpath(out);
    }
};

} // namespace

// A disk that fills at a chosen point: nothing written in, part of the file
// written, or everything written but the sync or the close failing.
TEST(FullDisk, AFailedWriteIsReportedAndLeavesTheOldOutput) {
    if (!QFileInfo::exists(FAILWRITE_SHIM))
        GTEST_SKIP() << "the write-failing library " FAILWRITE_SHIM " was not built";
    Folder f;
    const QString input = write(f.in, "plan.dxf", everyKind());
    const struct {
        QMap<QString, QString> fault;
        QString cause;
    } points[] = {
        {{{"FAILWRITE_AFTER", "0"}}, "No space left on device"},
        {{{"FAILWRITE_AFTER", "700"}}, "No space left on device"},
        {{{"FAILWRITE_AT", "fsync"}}, "No space left on device"},
        {{{"FAILWRITE_AT", "close"}}, "Input/output error"},
    };
    for (const QString &format : formats()) {
        for (const auto &point : points) {
            const std::string what = format.toStdString() + " " + point.fault.firstKey().toStdString() + "=" +
                                     point.fault.first().toStdString();
            const QString existing = write(f.out, "plan." + suffixOf(format), "mine");
            QMap<QString, QString> environment = point.fault;
            environment.insert("LD_PRELOAD", FAILWRITE_SHIM);
            // Under AddressSanitizer the shim comes before its runtime, which it accepts when told.
            environment.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                                   QStringLiteral(":verify_asan_link_order=0"));
            environment.insert("FAILWRITE_MATCH", "/.cadengine-");
            const Outcome run = cadconvert({"--to", format, "--overwrite", "-o", f.out, input}, environment);
            EXPECT_EQ(run.code, 1) << what << "\n" << run.all().toStdString();
            EXPECT_TRUE(run.out.value(0).contains("plan.dxf: failed: ")) << what << "\n"
                                                                         << run.all().toStdString();
            EXPECT_TRUE(run.out.value(0).contains(point.cause)) << what << "\n" << run.all().toStdString();
            EXPECT_EQ(run.out.value(1), "0 converted, 0 skipped, 1 failed") << what;
            EXPECT_EQ(readAll(existing), "mine") << what << ": the good file stays";
            EXPECT_FALSE(hasTemporaryFiles(f.out)) << what;
        }
    }
}

// The same on a real file system that is full: a small tmpfs, mounted in a
// mount namespace of the test's own.
TEST(FullDisk, EveryFormatFailsCleanlyOnAFullTmpfs) {
    Folder f;
    const QString input = write(f.in, "plan.dxf", everyKind());
    const QString script = QStringLiteral(
        "out=$1; shift; keep=$1; shift\n"
        "mount -t tmpfs -o size=256k tmpfs \"$out\" 2>/dev/null || { echo @nomount; exit 0; }\n"
        "printf mine > \"$out/$keep\"\n"
        "dd if=/dev/zero of=\"$out/filler\" bs=4096 2>/dev/null\n"
        "\"$@\"; echo \"@exit=$?\"\n"
        "echo \"@files=$(ls -A \"$out\" | tr '\\n' ' ')\"\n"
        "echo \"@kept=$(cat \"$out/$keep\")\"\n");
    for (const QString &format : formats()) {
        const QString keep = "plan." + suffixOf(format);
        const Outcome run =
            start("unshare", {"--mount", "--map-root-user", "sh", "-c", script, "sh", f.out, keep,
                              CADCONVERT_PROGRAM, "--to", format, "--overwrite", "-o", f.out, input});
        if (run.code != 0 || run.out.contains("@nomount"))
            GTEST_SKIP() << "cannot mount a small tmpfs here (unshare --mount --map-root-user): "
                         << run.all().toStdString();
        const std::string what = format.toStdString() + "\n" + run.all().toStdString();
        EXPECT_TRUE(run.out.contains("@exit=1")) << what;
        EXPECT_TRUE(run.out.value(0).contains("failed: ") &&
                    run.out.value(0).contains("No space left on device"))
            << what;
        EXPECT_TRUE(run.out.contains("@files=filler " + keep + " ")) << what << ": no partial file";
        EXPECT_TRUE(run.out.contains("@kept=mine")) << what;
    }
}

// -o on the input's own folder with the same format, or on a link to it, or
// an output that is a hard link of the input: refused, the input untouched.
TEST(SelfOverwrite, AnOutputThatIsAnInputIsRefused) {
    Folder f;
    const QByteArray original = everyKind();
    const QString input = write(f.in, "plan.dxf", original);
    QFile::link(f.in, f.dir.filePath("alias"));
    ASSERT_EQ(
        ::link(QFile::encodeName(input).constData(), QFile::encodeName(f.out + "/plan.dxf").constData()), 0);
    const struct {
        QString folder;
        QString name;
    } cases[] = {
        {f.in, "its own folder"},
        {f.dir.filePath("alias"), "a link to its folder"},
        {f.out, "a folder holding a hard link of it"},
    };
    for (const auto &c : cases) {
        const Outcome run = cadconvert({"--to", "dxf", "--overwrite", "-o", c.folder, input});
        EXPECT_EQ(run.code, 1) << c.name.toStdString();
        EXPECT_TRUE(run.out.value(0).contains("refused: the output") &&
                    run.out.value(0).contains("is an input of this run"))
            << c.name.toStdString() << "\n"
            << run.all().toStdString();
        EXPECT_EQ(readAll(input), original) << c.name.toStdString();
        EXPECT_FALSE(hasTemporaryFiles(c.folder));
    }
}

// Two inputs of one base name: each gets its own output, none is lost or counted twice.
TEST(SameBaseName, InputsSharingANameGetDistinctOutputs) {
    Folder f;
    for (const char *folder : {"a", "b", "tree/a", "tree/b"})
        QDir().mkpath(f.in + "/" + folder);
    const QString a = write(f.in + "/a", "plan.dxf", lines(2));
    const QString b = write(f.in + "/b", "plan.dxf", lines(3));
    write(f.in + "/tree/a", "plan.dxf", lines(4));
    write(f.in + "/tree/b", "plan.dxf", lines(5));
    write(f.in + "/tree", "plan.dxf", lines(6));
    const struct {
        QStringList inputs;
        QStringList outputs;
    } cases[] = {
        {{a, b}, {"a/plan.svg", "b/plan.svg"}},
        {{f.in + "/tree"}, {"a/plan.svg", "b/plan.svg", "plan.svg"}},
        {{f.in + "/tree/a", f.in + "/tree/b"}, {"a/plan.svg", "b/plan.svg"}},
    };
    for (const auto &c : cases) {
        QTemporaryDir out;
        const Outcome run = cadconvert(QStringList{"--to", "svg", "-o", out.path()} + c.inputs);
        EXPECT_EQ(run.code, 0) << run.all().toStdString();
        EXPECT_EQ(run.out.last(), QString("%1 converted, 0 skipped, 0 failed").arg(c.outputs.size()))
            << run.all().toStdString();
        QStringList found;
        QDirIterator it(out.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(out.path()).relativeFilePath(it.next());
        found.sort();
        EXPECT_EQ(found, c.outputs) << run.all().toStdString();
    }
}

// A folder it cannot read, a file it cannot read, a name that is not UTF-8, a
// named folder that is missing or empty: each a line, each counted.
TEST(InputListing, EveryInputNamedOrFoundIsReported) {
    Folder f;
    ::chmod(QFile::encodeName(f.dir.path()).constData(), 0755);
    write(f.in, "good.dxf", lines(2));
    const QByteArray odd = QFile::encodeName(f.in) + "/pl\xff"
                                                     "an.dxf";
    FILE *raw = std::fopen(odd.constData(), "wb");
    ASSERT_TRUE(raw);
    const QByteArray content = lines(3);
    std::fwrite(content.constData(), 1, size_t(content.size()), raw);
    std::fclose(raw);
    write(f.in, "locked.dxf", lines(2));
    ::chmod(QFile::encodeName(f.in + "/locked.dxf").constData(), 0);
    QDir().mkpath(f.in + "/shut");
    write(f.in + "/shut", "inside.dxf", lines(2));
    ::chmod(QFile::encodeName(f.in + "/shut").constData(), 0);
    QDir().mkpath(f.dir.filePath("empty"));
    ::chmod(QFile::encodeName(f.out).constData(), 0777);
    QStringList command{CADCONVERT_PROGRAM,
                        "--to",
                        "png",
                        "--size",
                        "64x64",
                        "-o",
                        f.out,
                        f.in,
                        f.dir.filePath("missing"),
                        f.dir.filePath("empty")};
    // Permissions do not stop the superuser: the program runs as nobody then.
    if (::geteuid() == 0)
        command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command;
    const Outcome run = ::geteuid() == 0 ? start("setpriv", command) : start(command.takeFirst(), command);
    ::chmod(QFile::encodeName(f.in + "/shut").constData(), 0755);
    const QString all = run.all();
    EXPECT_EQ(run.code, 1) << all.toStdString();
    EXPECT_EQ(run.out.size(), 7) << all.toStdString();
    EXPECT_EQ(run.out.last(), "2 converted, 0 skipped, 4 failed") << all.toStdString();
    EXPECT_TRUE(all.contains("good.dxf -> "));
    EXPECT_TRUE(all.contains("locked.dxf: failed: cannot read the file: Permission denied"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("shut: failed: cannot read the folder: Permission denied")) << all.toStdString();
    EXPECT_TRUE(all.contains("missing: failed: File not found")) << all.toStdString();
    EXPECT_TRUE(all.contains("empty: failed: no drawings in this folder")) << all.toStdString();
    const QByteArray output = QFile::encodeName(f.out) + "/pl\xff"
                                                         "an.png";
    struct stat status;
    EXPECT_EQ(::stat(output.constData(), &status), 0) << "the odd name is read and kept, byte for byte";
}

// Separate runs hash in different orders and write at other times; the files must not show it.
TEST(Determinism, TheSameDrawingGivesTheSameBytes) {
    Folder f;
    QByteArray entities = line(0, 0, 1000, 600);
    // Too small to draw as shapes, they become dots of their colour, one upon another.
    for (int i = 0; i < 40; ++i) {
        for (int colour = 1; colour <= 6; ++colour)
            entities += line(i * 20, 300, i * 20 + 0.1, 300.1, {{62, QByteArray::number(colour)}});
    }
    const QString input = write(f.in, "dots.dxf", drawing(entities));
    // Each run another hash order and another time zone.
    const QMap<QString, QString> rounds[] = {{{"QT_HASH_SEED", "100"}, {"TZ", "IST-5:30"}},
                                             {{"QT_HASH_SEED", "12345"}, {"TZ", "EST5"}},
                                             {{"QT_HASH_SEED", "99999999"}, {"TZ", "CET-1"}}};
    for (const QString &format : formats()) {
        QByteArray first;
        for (int round = 0; round < 3; ++round) {
            const Outcome run =
                cadconvert({"--to", format, "--overwrite", "-o", f.out, input}, rounds[round]);
            ASSERT_EQ(run.code, 0) << run.all().toStdString();
            const QByteArray bytes = readAll(f.out + "/dots." + suffixOf(format));
            ASSERT_FALSE(bytes.isEmpty());
            if (format == "pdf") { // the date is the drawing's, not the time of writing
                EXPECT_TRUE(bytes.contains(
                    "/CreationDate (D:" +
                    QFileInfo(input).lastModified().toUTC().toString("yyyyMMddHHmmss").toLatin1() + "Z)"));
            }
            if (round == 0)
                first = bytes;
            else
                EXPECT_TRUE(bytes == first) << format.toStdString() << ": run " << round << " differs";
        }
    }
}

// 241 to 255 bytes: the temporary name beside the output must fit as well.
TEST(LongNames, NamesUpToTheLimitConvert) {
    Folder f;
    for (const int length : {241, 250, 255}) {
        const QString name = QString(length - 4, 'n') + ".dxf";
        const QString input = write(f.in, name, lines(2));
        ASSERT_FALSE(input.isEmpty()) << length;
        const Outcome run = cadconvert({"--to", "pdf", "-o", f.out, input});
        EXPECT_EQ(run.code, 0) << length << "\n" << run.all().toStdString();
        EXPECT_TRUE(QFileInfo::exists(f.out + "/" + QString(length - 4, 'n') + ".pdf")) << length;
    }
}

// A pipe or a device named as a drawing: said so at once, never read.
TEST(NotARegularFile, PipesAndDevicesAreRefusedWithoutBlocking) {
    Folder f;
    const QString fifo = f.in + "/pipe.dxf";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const Outcome run = cadconvert({"--to", "png", "-o", f.out, fifo, "/dev/zero", f.in});
    EXPECT_EQ(run.code, 1) << run.all().toStdString();
    const QString all = run.all();
    EXPECT_TRUE(all.contains("pipe.dxf: failed: not a regular file (a named pipe)")) << all.toStdString();
    EXPECT_TRUE(all.contains("/dev/zero: failed: not a regular file (a device)")) << all.toStdString();
    EXPECT_FALSE(all.contains("File not found"));
}
