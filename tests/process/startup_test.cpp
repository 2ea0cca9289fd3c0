// The program as a whole: started as a user would, in a temporary profile.
#include "programrun.h"
#include "qdatabase.h"
#include "uexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// True once the program has sent at least fifteen traced requests, the number of start-up
// configuration documents the engine test below checks one by one. The tests take it as the sign
// that start-up has finished.
bool configured(const ProgramRun &run) {
    return run.traced("request").size() >= 15;
}

// Counts the log lines carrying the " L1 " marker; tests of failed starts expect exactly one.
int levelOneRecords(const ProgramRun &run) {
    return run.logLines().filter(" L1 ").size();
}

// A copy of a folder, less the named entries.
bool copyFolder(const QString &from, const QString &to, const QStringList &except) {
    // Makes the target folder and its parents first. A false here or from any copy below stops at
    // once and leaves a partial copy behind.
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Names in except are matched only at the top level: the recursive call passes an empty
        // list, so nested folders are copied whole.
        if (except.contains(entry.fileName()))
            continue;
        const QString target = to + "/" + entry.fileName();
        // QFile::copy does not overwrite, so an existing file of the same name fails the whole
        // copy.
        if (!(entry.isDir() ? copyFolder(entry.filePath(), target, {})
                            : QFile::copy(entry.filePath(), target)))
            return false;
    }
    return true;
}

QStringList historyPaths(const ProgramRun &run) {
    const QString path = run.dataHome() + "/vexmoor/history.db";
    // Before the first record there may be no file yet. Callers poll, so an empty list just means
    // try again.
    if (!QFile::exists(path))
        return {};
    try {
        QDatabase database(path.toStdWString());
        // Newest first, the same order the program's own recent list uses.
        const QTable rows = database.query(L"select filePath from history order by ctime desc", {});
        QStringList paths;
        for (size_t i = 0; i < rows.size(); ++i)
            paths << QString::fromStdString(rows.at(i)[L"filePath"].asString());
        return paths;
    } catch (const UException &) {
        return {}; // still being written
    }
}

// Writes a minimal DXF text with one ENTITIES section holding a single LINE. If the open fails,
// the ASSERT returns from this helper only, and the test goes on.
void writeDrawing(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream(&file)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
}
} // namespace

// A second start while the first runs prints the warning and ends normally with code 0, leaving
// the first running. Once the first is killed, a third start configures as usual.
TEST(Startup, ASecondInstanceWarnsAndExitsWithZeroUntilTheFirstEnds) {
    ProgramRun run;
    QProcess *first = run.start();
    // The first instance's stderr is printed only if it never gets configured.
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run); }))
        << first->readAllStandardError().constData();

    // The second start is given a drawing argument too, and still must not become a second
    // program.
    QProcess *second = run.start({QDir(run.root()).filePath("other.dxf")});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains("The program is already running."));
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // The trace still holds the first run's fifteen or more requests. Without removing it,
    // configured() would be true at once and prove nothing about the third start.
    QFile::remove(run.tracePath());
    QProcess *third = run.start();
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return configured(run); })) << "the next start runs normally";
    EXPECT_EQ(third->state(), QProcess::Running);
}

// A later start hands its drawing (relative to its own folder) to the
// running instance, which opens and records it; the later start still warns
// and ends with code 0.
TEST(Startup, ASecondStartHandsItsDrawingToTheRunningInstance) {
    ProgramRun run;
    QProcess *first = run.start();
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run); }))
        << first->readAllStandardError().constData();
    QDir(run.root()).mkdir("sub");
    // The drawing sits in a subfolder and its name holds a semicolon. The second start gets it
    // only as a relative path.
    const QString drawing = QDir(run.root()).filePath("sub/plan;v2.dxf");
    writeDrawing(drawing);

    QProcess *second = run.start({"sub/plan;v2.dxf"});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains("The program is already running."));
    // The expected load names the absolute path, so the relative argument must have been resolved
    // against the folder the second start runs in.
    const QString load = QStringLiteral("<load file=\"%1\"/>").arg(drawing);
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return !run.traced("request").filter(load).isEmpty(); }))
        << run.traced("request").filter("<load").join("\n").toStdString();
    // Recording happens on the first instance's two-second drawing poll, so the limit allows
    // several cycles.
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return historyPaths(run).contains(drawing); }, 8000));
    EXPECT_EQ(first->state(), QProcess::Running);
    const QFileInfo socket(run.root() + "/runtime/VEXMOOR_1_1.socket");
    EXPECT_TRUE(socket.exists());
    // Neither group nor others may read or write the socket, so the masked permissions must be
    // empty.
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

// A start-up drawing that cannot be opened is not passed over in silence.
TEST(Startup, ADrawingThatCannotBeOpenedIsReported) {
    ProgramRun run;
    const QString missing = QDir(run.root()).filePath("missing.dxf");
    // Started with a path that was never created, so the start-up open must fail.
    QProcess *first = run.start({missing});
    // Joins the whole log on each call, so a message is found wherever it falls.
    const auto logged = [&](const QString &text) { return run.logLines().join("\n").contains(text); };
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return logged("could not be opened"); }))
        << run.logLines().join("\n").toStdString() << first->readAllStandardError().constData();
    // Besides the general failure, the cause is logged with the full path.
    EXPECT_TRUE(logged("File not found: " + missing)) << run.logLines().join("\n").toStdString();
    // And a name that is no drawing at all, handed over by a second start.
    QProcess *second = run.start({QDir(run.root()).filePath("manual.pdf")});
    ASSERT_TRUE(second->waitForFinished(20000));
    // The second start has already ended; the message comes from the running first instance, hence
    // the wait.
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return logged("manual.pdf is not a DWG"); }))
        << run.logLines().join("\n").toStdString();
}

// Checks where the engine's data files land, and the exact text and order of each of the fifteen
// configuration documents.
TEST(Startup, TheEngineGetsItsDataFolderAndTheFifteenConfigurationDocuments) {
    ProgramRun run;
    run.start();
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run); }));
    // The engine's data folder sits under the profile's data home. Its interface file and
    // non-empty language and hint folders must be in place.
    const QString engineData = run.dataHome() + "/CADSoftTools/CADEditorX 14/";
    EXPECT_TRUE(QFileInfo(engineData + "Interface.xml").isFile());
    EXPECT_FALSE(QDir(engineData + "lng").isEmpty());
    EXPECT_FALSE(QDir(engineData + "Hints").isEmpty());

    // Every document is wrapped in this header and footer, with CRLF line ends.
    const QString header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">";
    const QString footer = "\r\n</cadsofttools>";
    // The font path is the program folder made absolute, with a trailing slash, quoted as &quot;
    // inside the attribute.
    const QString appDir = QFileInfo(ProgramRun::appDir()).absoluteFilePath() + "/";
    const QStringList bodies = {
        "\r\n  <command text=\"SetLanguage English\"/>",
        "\r\n  <command text=\"CommandLine\"/><command text=\"on\"/>",
        "\r\n  <command text=\"BackgroundColor 0 0 0\"/>",
        "\r\n  <command text=\"shxdefaultpath &quot;" + appDir + "&quot;\"/>",
        "<signtoevent Event=\"OnMenuButtonClick\" Enabled=\"True\"/>",
        "<signtoevent Event=\"OnMenuContextClick\" Enabled=\"True\"/>",
        "<signtoevent Event=\"OnLayoutBeforeChange\" Enabled=\"True\"/>",
    };
    const QStringList requests = run.traced("request");
    // The first seven documents are compared whole. Streaming i + 1 names a failing document by
    // its 1-based number.
    for (int i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(requests.at(i), header + bodies.at(i) + footer) << i + 1;
    // Documents eight to fifteen are menu buttons, checked only for their opening and closing
    // tags. configured() guaranteed fifteen requests, so at() stays in range.
    for (int i = bodies.size(); i < 15; ++i) {
        EXPECT_TRUE(requests.at(i).startsWith(header + "<buttonmenu  Caption=\"")) << i + 1;
        EXPECT_TRUE(requests.at(i).endsWith("</buttonmenu>" + footer)) << i + 1;
    }
}

TEST(Startup, ADrawingNamedOnTheCommandLineIsLoaded) {
    ProgramRun run;
    // The ampersand must reach the engine escaped as &amp; inside the XML attribute.
    const QString drawing = QDir(run.root()).filePath("plan & section.dxf");
    writeDrawing(drawing);
    run.start({drawing, QDir(run.root()).filePath("ignored.dxf")});
    const QString load = QStringLiteral("<load file=\"%1\"/>").arg(QString(drawing).replace("&", "&amp;"));
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return !run.traced("request").filter("<load ").isEmpty(); }));
    const QStringList loads = run.traced("request").filter("<load ");
    // Exactly one load: the second argument, a file that was never written, is not loaded.
    ASSERT_EQ(loads.size(), 1);
    EXPECT_TRUE(loads.at(0).contains(load)) << loads.at(0).toStdString();
    // Within about two seconds the poll sees it open and records it.
    const QString listed = QStringLiteral("file=\"%1\"").arg(QString(drawing).replace("&", "&amp;"));
    // Five seconds allows at least two poll cycles of two seconds each.
    EXPECT_TRUE(ProgramRun::waitUntil(
        [&] { return !run.traced("reply").filter("<getdrawingslist>").filter(listed).isEmpty(); }, 5000));
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return historyPaths(run).contains(drawing); }, 5000));
}

TEST(Startup, TheNextStartListsTheRecordedDrawingFirstOnTheHomePage) {
    ProgramRun run;
    // The later drawing has a non-ASCII name with a space, to see that it survives the history
    // store and the log.
    const QString older = QDir(run.root()).filePath("older.dxf"),
                  drawing = QDir(run.root()).filePath("图纸 1.dxf");
    writeDrawing(older);
    writeDrawing(drawing);
    QProcess *first = run.start({older});
    // Each run is killed only after its drawing is recorded, so both rows exist before the third
    // start.
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return historyPaths(run).contains(older); }, 8000));
    first->kill();
    first->waitForFinished(5000);
    QProcess *second = run.start({drawing});
    // The later record must come first in the newest-first history.
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return historyPaths(run).value(0) == drawing; }, 8000));
    second->kill();
    second->waitForFinished(5000);

    // Debug logging is on for the third start, which logs the recent list it shows.
    run.setDebugLog(true);
    run.start();
    // Newest first, joined by " | ": the second run's drawing, then the older one.
    const QString listed = "recent files: " + drawing + " | " + older;
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return !run.logLines().filter(listed).isEmpty(); }))
        << run.logLines().join("\n").toStdString();
}

// A program folder copied without its controls folder cannot make the engine control. The program
// must end normally with code 1, log exactly one level-one record and send no request.
TEST(Startup, WithoutTheEngineControlTheProgramEndsWithCodeOneAndOneErrorRecord) {
    ProgramRun run;
    const QString folder = QDir(run.root()).filePath("app");
    ASSERT_TRUE(copyFolder(ProgramRun::appDir(), folder, {"controls"}));
    QProcess *process = run.start({}, folder + "/vexmoor");
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
    EXPECT_EQ(levelOneRecords(run), 1) << run.logLines().join("\n").toStdString();
    EXPECT_TRUE(run.logLines().join("\n").contains("it may not be registered!"));
    EXPECT_TRUE(run.traced("request").isEmpty());
}

// Each case starts a second instance from its own copy of the program folder while the first runs.
// That start only prints the warning in the language start.ini chose, then ends with code 0.
TEST(Startup, TheLanguageComesFromStartIni) {
    ProgramRun run;
    run.start();
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run); }));
    // An unknown code gives the Chinese warning, as zh does. The non-ASCII code gives the English
    // one only because its translation file, copied below, exists.
    const struct {
        const char *name;
        const char *ini; // null: no start.ini
        const char *warning;
    } cases[] = {
        {"no start.ini", nullptr, "The program is already running."},
        {"zh", "[config]\nlanguage=zh\n", "软件已启动，请勿重复运行！"},
        {"unknown code", "[config]\nlanguage=xx\n", "软件已启动，请勿重复运行！"},
        {"non-ASCII code", "[config]\nlanguage=英文\n", "The program is already running."},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A new folder per case, app0 to app3, so no case sees another's start.ini.
        const QString folder = QDir(run.root()).filePath(QString("app%1").arg(n++));
        ASSERT_TRUE(copyFolder(ProgramRun::appDir(), folder, {"start.ini"}));
        // A translation named by the non-ASCII code, to see that the code was read right.
        QFile::copy(folder + "/language/vexmoor_en.qm", folder + "/language/vexmoor_英文.qm");
        if (c.ini) {
            QFile ini(folder + "/start.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.ini);
        }
        QProcess *second = run.start({}, folder + "/vexmoor");
        ASSERT_TRUE(second->waitForFinished(20000)) << c.name;
        EXPECT_EQ(second->exitCode(), 0) << c.name;
        // Both sides are decoded as UTF-8, so the Chinese warning compares as text.
        EXPECT_TRUE(QString::fromUtf8(second->readAllStandardError()).contains(QString::fromUtf8(c.warning)))
            << c.name;
    }
}

TEST(Startup, AnEngineThatRefusesAConfigurationDocumentEndsTheProgramWithCodeOne) {
    ProgramRun run;
    // Points the program at the fake controls, which then refuse every document holding a
    // signtoevent element: documents five to seven.
    QProcessEnvironment env = run.environment();
    env.insert("VEXMOOR_CONTROL_PATH", qEnvironmentVariable("VEXMOOR_FAKE_CONTROLS"));
    env.insert("FAKECONTROL_REFUSE", "signtoevent");
    run.setEnvironmentOverride(env);
    QProcess *process = run.start();
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << "no crash";
    EXPECT_EQ(process->exitCode(), 1);
    const QString log = run.logLines().join("\n");
    EXPECT_EQ(levelOneRecords(run), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("the engine refused its start-up configuration")) << log.toStdString();
    // Code 1 must come from an orderly exit, so no crash report appears in the dumps folder.
    EXPECT_TRUE(QDir(run.dataHome() + "/vexmoor/dumps").isEmpty()) << "no crash report";
}

TEST(Startup, WithoutARuntimeFolderTheLockLivesInAPrivateFolderOfItsOwn) {
    ProgramRun run;
    // With XDG_RUNTIME_DIR removed, the lock folder must be made under TMPDIR as vexmoor-<uid>.
    const QString temp = run.root() + "/tmp";
    const QString folder = temp + QString("/vexmoor-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkpath(temp));
    QProcessEnvironment env = run.environment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", temp);
    run.setEnvironmentOverride(env);

    QProcess *first = run.start();
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run); }));
    struct stat info;
    // lstat, not stat, so a symbolic link in that place fails the directory check instead of being
    // followed.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Owner-only: read, write and search for the user, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The lock in that folder still keeps a second start out.
    QProcess *second = run.start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains("The program is already running."));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST(Startup, ALockFolderSomeoneElseCouldHavePlacedIsRefusedAndLogged) {
    ProgramRun run;
    const QString temp = run.root() + "/tmp", target = run.root() + "/target";
    const QString folder = temp + QString("/vexmoor-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(QDir().mkpath(target));
    // A symbolic link already sits where the lock folder goes, pointing at another folder.
    ASSERT_TRUE(QFile::link(target, folder));
    QProcessEnvironment env = run.environment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", temp);
    run.setEnvironmentOverride(env);

    QProcess *process = run.start();
    // The program still starts; only the single-instance guard is given up.
    EXPECT_TRUE(ProgramRun::waitUntil([&] { return configured(run); })) << "it still starts";
    EXPECT_EQ(process->state(), QProcess::Running);
    // Nothing may have been created through the link in the folder it points at.
    EXPECT_TRUE(QDir(target).isEmpty()) << "no lock file made through the link";
    const QStringList refused = run.logLines().filter("single-instance lock unavailable");
    // The refusal is logged exactly once, at level one.
    ASSERT_EQ(refused.size(), 1) << run.logLines().join("\n").toStdString();
    EXPECT_TRUE(refused.at(0).contains(" L1 "));
}

// With Chinese chosen, the engine is told so and the program's buttons reach
// the engine's own Chinese pages and toolbars, without an error.
TEST(Startup, InChineseTheEngineIsSetToChineseToo) {
    ProgramRun run;
    const QString folder = QDir(run.root()).filePath("app");
    // start.ini is left out of the copy and written anew with the Chinese code.
    ASSERT_TRUE(copyFolder(ProgramRun::appDir(), folder, {"start.ini"}));
    QFile ini(folder + "/start.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[config]\nlanguage=zh\n");
    ini.close();
    run.start({}, folder + "/vexmoor");
    // Also waits for fifteen replies, since the check below reads the engine's answer to every
    // configuration document.
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return configured(run) && run.traced("reply").size() >= 15; }));
    const QStringList requests = run.traced("request");
    EXPECT_TRUE(requests.first().contains("<command text=\"SetLanguage Chinese\"/>"))
        << requests.first().toStdString();
    // Index 7 is the eighth document, the first menu button, whose caption, toolbar and page are
    // Chinese.
    EXPECT_TRUE(requests.at(7).contains("Caption=\"页面到CAD\" ToolBar=\"转换\" Page=\"转换工具\""));
    const QStringList replies = run.traced("reply");
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(replies.at(i).contains("<error")) << i + 1 << ": " << replies.at(i).toStdString();
}
