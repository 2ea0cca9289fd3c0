// Bringing drawings into the engine and noticing which ones it has open.
#include "cglobal.h"
#include "drawingpoll.h"
#include "logger.h"
#include "mainwindowfixture.h"
#include "qdatabase.h"
#include "qhomewidget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace {
// Every document to and from the engine is wrapped in this envelope. Expected requests are built
// as header + body + footer, so they compare as exact strings.
const QString header =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
const QString footer = QStringLiteral("\r\n</cadsofttools>");

void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Same list shape as in the poll's own test, but wrapped in the full envelope because the fake
// control returns it as the answer to getdrawingslist.
QString drawingList(const QStringList &files) {
    QString list;
    for (const QString &file : files)
        list += QStringLiteral("<Drawing file=\"%1\" index=\"0\" guid=\"g\"/>").arg(file.toHtmlEscaped());
    return header + "<getdrawingslist><Result><Drawings>" + list + "</Drawings></Result></getdrawingslist>" +
           footer;
}

// The error records logged while it lives.
struct ErrorLog {
    // Replaces the logger callback with one that keeps only level 1 records and restores the
    // previous callback on destruction.
    ErrorLog() : saved(logger::m_callback) {
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) {
            if (record->level == 1)
                messages << QString::fromStdWString(record->message);
        };
    }
    ~ErrorLog() { logger::m_callback = saved; }
    QStringList messages;
    logger::Callback saved;
};
} // namespace

class Drawings : public MainWindowFixture {
protected:
    // Replaces the control's whole replies map with one holding only the getdrawingslist answer.
    void answerList(const QString &reply) {
        control()->setProperty("replies", QVariantMap{{"getdrawingslist", reply}});
    }
    // Both helpers filter the recorded requests by substring: loads keeps documents with a load
    // element, and polls counts the bare getdrawingslist requests.
    QStringList loads() const { return requests().filter("<load "); }
    int polls() const { return requests().filter("<getdrawingslist/>").size(); }
    QTemporaryDir dir;
};

TEST_F(Drawings, OnlyTheFirstPathIsLoadedWhenItIsADrawing) {
    touch(dir.filePath("a.dxf"));
    touch(dir.filePath("b.dwg"));
    // From a semicolon list, only the first path is loaded. A folder loads the a.dxf inside it,
    // and an upper-case extension still counts. A PDF sends nothing, while quotes, ampersands and
    // angle brackets are escaped in the file attribute.
    const struct {
        QString argument;
        QString loaded; // empty: nothing sent
    } cases[] = {
        {dir.filePath("a.dxf") + ";" + dir.filePath("b.dwg"), dir.filePath("a.dxf")},
        {dir.path(), QDir(dir.path()).absoluteFilePath("a.dxf")},
        {"/x/PLAN.DXF", "/x/PLAN.DXF"},
        {"/x/manual.pdf", ""},
        {"/x/R&D \"1\" <a>.dxf", "/x/R&amp;D &quot;1&quot; &lt;a&gt;.dxf"},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so each check sees only what that argument sent.
        clearRequests();
        window->openDefalutFile(c.argument);
        const QStringList expected = c.loaded.isEmpty()
                                         ? QStringList()
                                         : QStringList{header + "<load file=\"" + c.loaded + "\"/>" + footer};
        EXPECT_EQ(loads(), expected) << c.argument.toStdString();
    }
}

TEST_F(Drawings, NewExistingDrawingsAreRecordedOnceFromLastToFirst) {
    const QString a = dir.filePath("a.dxf"), b = dir.filePath("b & c.dxf"), unsaved = dir.filePath("new.dxf");
    touch(a);
    touch(b);
    // Drives the poll through the window by calling onFilesChanged directly instead of waiting for
    // the timer. The list is a, unsaved, b, and unsaved is absent at first.
    answerList(drawingList({a, unsaved, b}));
    window->onFilesChanged();
    EXPECT_EQ(window->recordedFiles(), (QStringList{b, a}));

    window->onFilesChanged();
    EXPECT_EQ(window->recordedFiles(), (QStringList{b, a})) << "a known drawing is not recorded again";

    touch(unsaved);
    window->onFilesChanged();
    EXPECT_EQ(window->recordedFiles(), (QStringList{b, a, unsaved})) << "recorded once its file exists";
}

TEST_F(Drawings, ABadReplyIsSkippedButAFailingCallEndsPolling) {
    // Rides the window's own two-second cycle: a second chain would hide a stop.
    answerList("not XML at all");
    // QTRY_ macros report to QTest, not to this test: wait, then check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() == 1; }, 5000));
    // A reply that is not XML records nothing, and the window still asks again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() == 2; }, 5000)) << "re-armed after the bad reply";
    EXPECT_TRUE(window->recordedFiles().isEmpty());

    // The third poll's call now fails. The control is healthy again afterwards, but after 2600 ms,
    // more than one two-second period, the count must still be 3. That shows the chain has stopped
    // rather than slowed.
    control()->setProperty("failing", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() == 3; }, 5000));
    control()->setProperty("failing", false);
    QTest::qWait(2600);
    EXPECT_EQ(polls(), 3) << "no cycle after a failing call";
}

TEST_F(Drawings, TheHomePageChoiceOpensTheDrawingOrTheEnginesDialogAndClosesIt) {
    const QString drawing = dir.filePath("plan.dxf");
    touch(drawing);
    const struct {
        QString choice;
        QString sent;
    } cases[] = {
        {"", header + "\r\n  <command text=\"Open\"/>" + footer},
        {drawing, header + "<load file=\"" + drawing + "\"/>" + footer},
        {dir.filePath("notes.txt"), ""},
    };
    for (const auto &c : cases) {
        // Shown again before each choice so that its hiding can be observed. The signal is then
        // emitted through the meta-object, as the page itself would emit it.
        window->homePage()->show();
        clearRequests();
        QMetaObject::invokeMethod(window->homePage(), "signal_open_file", Q_ARG(QString, c.choice));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->homePage()->isVisible(); }))
            << c.choice.toStdString();
        EXPECT_EQ(requests(), c.sent.isEmpty() ? QStringList() : QStringList{c.sent})
            << c.choice.toStdString();
    }
}

TEST_F(Drawings, TheHomePageIsShownAtStartAndClosedByACommandLineDrawing) {
    // The fixture's window shows the home page on construction, and a command-line drawing hides
    // it.
    EXPECT_TRUE(window->homePage()->isVisible());
    const QString drawing = dir.filePath("plan.dxf");
    touch(drawing);
    window->openDefalutFile(drawing);
    EXPECT_FALSE(window->homePage()->isVisible());
}

TEST_F(Drawings, ARefusedCommandIsLoggedAtTheLineThatSentIt) {
    const QString drawing = dir.filePath("plan.dxf");
    touch(drawing);
    // Reads the window's own source, located through an environment variable. The file and line
    // named by a refusal's log record can then be matched against the text of the call that sent
    // the command.
    QFile source(qEnvironmentVariable("VEXMOOR_SOURCE_DIR") + "/ui/qmainwidget.cpp");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(source.readAll()).split('\n');
    const struct {
        const char *name;
        std::function<void()> act;
        QString sentAtLine;
    } cases[] = {
        {"load", [&] { window->openDefalutFile(drawing); }, "editor->sendXml(DrawingFiles::loadBody(file))"},
        {"open dialog", [&] { window->onOpenFile(QString()); }, "doCommand(QStringLiteral(\"Open\"))"},
    };
    // With every control call failing, each action's first record must be level 1 from
    // qmainwidget. Its line, counted from 1, must hold the sending call.
    control()->setProperty("failing", true);
    for (const auto &c : cases) {
        std::vector<logger::LogRecord> logged;
        const logger::Callback saved = logger::m_callback;
        // Captures records of every level for this action only, then puts the previous callback
        // back at once.
        logger::m_callback = [&](std::shared_ptr<logger::LogRecord> record) { logged.push_back(*record); };
        c.act();
        logger::m_callback = saved;
        // The refusal first, at the sending line; then the user is told.
        ASSERT_GE(logged.size(), 1u) << c.name;
        EXPECT_EQ(logged[0].level, 1) << c.name;
        EXPECT_EQ(logged[0].file, "qmainwidget") << c.name;
        ASSERT_GT(logged[0].line, 0) << c.name;
        // lines is indexed from 0 and the record's line from 1, hence the minus one. value()
        // yields an empty string for an out-of-range index, so a bad line fails the check instead
        // of crashing.
        EXPECT_TRUE(lines.value(logged[0].line - 1).contains(c.sentAtLine))
            << c.name << ": line " << logged[0].line << " is "
            << lines.value(logged[0].line - 1).toStdString();
    }
    control()->setProperty("failing", false);
}

// Whatever way a drawing is asked for, a failure reaches the user (here, with
// nobody to ask, the log) and not only the engine's command-line panel.
TEST_F(Drawings, AFailedOpenIsReportedFromEveryWay) {
    // The open dialog's failure carries two command errors, and each becomes its own reason line.
    const QString engineError =
        header + "<error element=\"load\" message=\"damaged DXF (bad group code)\" file=\"x\"/>" + footer;
    const QString openError = header + "<error element=\"command\" message=\"File not found: /g/one.dxf\"/>" +
                              "<error element=\"command\" message=\"File not found: /g/two.dxf\"/>" + footer;
    // Each case names the way of asking, the canned replies, whether the control fails, and the
    // expected reasons. The logged message is the fixed first sentence followed by one reason per
    // line. The case whose name is not valid UTF-8 therefore expects three lines: the sentence,
    // the engine's message and the note about the name.
    const struct {
        const char *name;
        std::function<void()> open;
        QVariantMap replies;
        bool failing;
        QStringList reasons;
    } cases[] = {
        {"not a drawing",
         [&] { window->openDefalutFile("/x/manual.pdf"); },
         {},
         false,
         {"/x/manual.pdf is not a DWG or DXF drawing."}},
        {"an empty folder",
         [&] { window->openDefalutFile(dir.path()); },
         {},
         false,
         {"The folder " + dir.path() + " holds no files."}},
        {"refused by the engine",
         [&] { window->openDefalutFile("/x/damaged.dxf"); },
         {{"load", engineError}},
         false,
         {"damaged DXF (bad group code)"}},
        {"the home page's recent file",
         [&] { window->onOpenFile("/x/damaged.dxf"); },
         {{"load", engineError}},
         false,
         {"damaged DXF (bad group code)"}},
        {"the engine's open dialog",
         [&] { window->onOpenFile(""); },
         {{"command", openError}},
         false,
         {"File not found: /g/one.dxf", "File not found: /g/two.dxf"}},
        {"a name that is not UTF-8",
         [&] { window->openDefalutFile(QString::fromUtf8("/x/\xff.dxf")); },
         {{"load", engineError}},
         false,
         {"damaged DXF (bad group code)", "Its name holds bytes that are not valid UTF-8."}},
        {"an engine that does not answer",
         [&] { window->openDefalutFile("/x/a.dxf"); },
         {},
         true,
         {"The CAD engine did not answer."}},
    };
    for (const auto &c : cases) {
        // Both properties are reset in each case, so one case's replies or failure cannot leak
        // into the next. The ErrorLog is created after them and before the action, so it sees only
        // this case's errors.
        control()->setProperty("replies", c.replies);
        control()->setProperty("failing", c.failing);
        ErrorLog log;
        c.open();
        const QString expected = "The drawing could not be opened.\n" + c.reasons.join('\n');
        EXPECT_TRUE(log.messages.contains(expected))
            << c.name << ": " << log.messages.join(" | ").toStdString();
    }
    control()->setProperty("failing", false);
}

TEST_F(Drawings, ALoadedDrawingIsNotReported) {
    // With a load reply that carries a Result, neither call may log an error. Exactly one load is
    // sent, because an empty path asks for the engine's dialog instead.
    const QString drawing = dir.filePath("plan.dxf");
    touch(drawing);
    control()->setProperty("replies",
                           QVariantMap{{"load", header + "<load file=\"x\"><Result/></load>" + footer}});
    ErrorLog log;
    window->openDefalutFile(drawing);
    window->onOpenFile("");
    EXPECT_EQ(loads().size(), 1);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(" | ").toStdString();
}

TEST_F(Drawings, TheWindowArmsItsTwoSecondPollAtConstruction) {
    // The poll exists and is armed once the window is built. Its first request appears only after
    // the timer fires, within the five-second wait.
    ASSERT_NE(window->drawingPoll(), nullptr);
    EXPECT_TRUE(window->drawingPoll()->timer().isActive());
    EXPECT_EQ(window->drawingPoll()->timer().interval(), 2000);
    EXPECT_TRUE(window->drawingPoll()->timer().isSingleShot());
    EXPECT_EQ(polls(), 0) << "no poll inside the construction";
    QTRY_VERIFY_WITH_TIMEOUT(polls() == 1, 5000);
}

// The home page closes itself before it reports the choice, so the main
// window hears of it only from the event queue.
TEST_F(Drawings, TheHomePagesChoiceArrivesQueued) {
    // The signal is emitted directly, yet the load appears only once events are processed. The
    // window's connection to it must therefore be queued.
    const QString drawing = dir.filePath("plan.dxf");
    touch(drawing);
    clearRequests();
    emit window->homePage()->signal_open_file(drawing);
    EXPECT_TRUE(loads().isEmpty()) << "not inside the emit";
    QTRY_COMPARE(loads().size(), 1);
}

// A drawing seen again in a later run gets a new time on its one row.
TEST_F(Drawings, RecordingAKnownDrawingUpdatesItsRow) {
    // The first record inserts the row, and a second connection forces its ctime to 5. The second
    // record must then update that same row to a later time, not add another.
    const QString drawing = dir.filePath("known.dxf");
    touch(drawing);
    const QString db = CGlobal::getAppDataPath() + "history.db";
    window->recordHistory(drawing);
    QDatabase side(db.toStdWString());
    const std::string path = drawing.toStdString();
    side.exec(L"update history set ctime=5 where filePath=?", {path});
    window->recordHistory(drawing);
    EXPECT_EQ(side.queryInt(L"select count(*) from history where filePath=?", {path}), 1);
    EXPECT_GT(side.query(L"select ctime from history where filePath=?", {path}).at(0)[L"ctime"].asDouble(),
              5.0);
}
