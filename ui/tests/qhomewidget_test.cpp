/*
 * Tests QHomeWidget, the recent-files window, against a real QHistory store. The fixture loads
 * resources, deletes any history.db and its journal, resets the store singleton, sends every
 * logger record into a vector and builds a fresh widget for each test. Rows are inserted through
 * QHistory and then given ordered times through a second connection. Clicks are synthetic mouse
 * events at chosen global points. The tests check the window's look, the ten-newest list that is
 * rebuilt on each show, removal and clearing, elided names at two scale factors, the open signal,
 * dragging, and how damaged, unwritable or locked history files leave the list.
 */
#include "qhomewidget.h"

#include "cglobal.h"
#include "logger.h"
#include "qdatabase.h"
#include "qhistory.h"
#include "qitemfilewidget.h"
#include "resources.h"
#include "uihelper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Built from getAppDataPath on each call.
QString historyPath() {
    return CGlobal::getAppDataPath() + "history.db";
}

// Sent synchronously to target, bypassing the event queue. global is in screen coordinates and is
// mapped into target's frame; button is the one that changed, and held gives the buttons still
// down after the event.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press then release at the widget's centre; the release reports no button held, as a real click
// does.
void click(QWidget *target, Qt::MouseButton button) {
    const QPoint centre = target->mapToGlobal(target->rect().center());
    sendMouse(target, QEvent::MouseButtonPress, centre, button, button);
    sendMouse(target, QEvent::MouseButtonRelease, centre, button, Qt::NoButton);
}

// A second connection on the store's file, as another process would hold it.
std::unique_ptr<QDatabase> openSecondConnection() {
    // Each call opens a new connection, which closes when the caller drops the pointer.
    return std::make_unique<QDatabase>(historyPath().toStdWString());
}

} // namespace

class HomePage : public ::testing::Test {
protected:
    // forgetStore runs before the widget is built, so it starts from an empty store. The log
    // callback and debug flag are saved for TearDown, and every record of any level is copied into
    // logged.
    void SetUp() override {
        initResources();
        forgetStore();
        savedCallback = logger::m_callback;
        savedDebug = logger::m_bDebug;
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) { logged.push_back(*record); };
        home = std::make_unique<QHomeWidget>();
    }

    // The widget goes first, while the callback that captures this is still installed; the scale
    // factor that tests change goes back to 1.0 and the store is removed again.
    void TearDown() override {
        home.reset();
        logger::m_callback = savedCallback;
        logger::m_bDebug = savedDebug;
        setScaleFactor(1.0f);
        forgetStore();
    }

    // The singleton is reset before deletion so that no connection holds the file. history.db may
    // be a folder (the unwritable case), hence removeRecursively as well as remove; the -journal
    // file is removed too.
    static void forgetStore() {
        QHistory::reset();
        QDir(historyPath()).removeRecursively();
        QFile::remove(historyPath());
        QFile::remove(historyPath() + "-journal");
    }

    // Rows in store order; ctime = Id makes the later ones the newer ones.
    static void storeFiles(const QStringList &paths) {
        // An ASSERT failing here returns only from storeFiles, and the caller goes on.
        for (const QString &path : paths)
            ASSERT_TRUE(QHistory::instance()->insertFile(path.toStdWString()));
        // insertFile stamps whole seconds, so paths inserted within one second would tie; after
        // this the third path has ctime 3 and lists above the second.
        openSecondConnection()->exec(L"update history set ctime=Id", {});
    }

    // Creates an empty file so that the widget finds the path on disk; the path is returned even
    // if creation failed, with the failure already recorded.
    QString existingFile(const QString &name) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    template <typename T> T *child(const char *name) const { return home->findChild<T *>(name); }
    QListWidget *list() const { return child<QListWidget>("listWidget"); }
    // The row widget on the list item, or null if it is not a QItemFileWidget.
    QItemFileWidget *row(int index) const {
        return qobject_cast<QItemFileWidget *>(list()->itemWidget(list()->item(index)));
    }
    QStringList shownPaths() const {
        QStringList paths;
        for (int i = 0; i < list()->count(); ++i)
            paths << row(i)->path();
        return paths;
    }
    // Needs both the level and the full text to match.
    bool wasLogged(int level, const QString &message) const {
        for (const logger::LogRecord &record : logged)
            if (record.level == level && record.message == message.toStdWString())
                return true;
        return false;
    }
    // rfind with start 0 tests only a prefix, so this counts level-1 records whose text begins
    // with "exception".
    int errorsLogged() const {
        int count = 0;
        for (const logger::LogRecord &record : logged)
            count += record.level == 1 && record.message.rfind(L"exception", 0) == 0;
        return count;
    }

    std::unique_ptr<QHomeWidget> home;
    QTemporaryDir files;
    // Everything logged since SetUp, or since the test last cleared it.
    std::vector<logger::LogRecord> logged;
    logger::Callback savedCallback;
    bool savedDebug = false;
};

// Checks fixed sizes, flags and texts, and that the resource sheet equals the source file read
// from the folder named by an environment variable, so this test needs that variable set.
TEST_F(HomePage, IsAFramelessToolWindowWithItsOwnSheets) {
    EXPECT_EQ(home->objectName(), "QHomeWidget");
    EXPECT_EQ(home->width(), 780);
    EXPECT_GE(home->height(), 472) << "grown to hold ten rows";
    EXPECT_TRUE(home->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(home->windowType(), Qt::Tool);
    EXPECT_TRUE(home->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(child<QLabel>("labelTitle")->text(), QString::fromUtf8("最近编辑"));
    EXPECT_EQ(child<QPushButton>("btnClear")->text(), QString::fromUtf8("清空"));
    EXPECT_EQ(child<QPushButton>("btnOpenFile")->text(), QString::fromUtf8("打开更多文件"));
    EXPECT_EQ(child<QPushButton>("btnOpenFile")->size(), QSize(248, 44));
    EXPECT_EQ(child<QFrame>("frameRight")->styleSheet(),
              "QFrame#frameRight{border: none;border-image: url(:/Images/bt.home.en.png);}");

    QFile source(qEnvironmentVariable("VEXMOOR_SOURCE_DIR") + "/res/qss/home.css");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(readStyleSheet(":/qss/home.css"), QString::fromUtf8(source.readAll()))
        << "a resource path reads the resource";
    EXPECT_EQ(home->styleSheet(), readStyleSheet(":/qss/home.css"));
    EXPECT_TRUE(home->styleSheet().contains("QPushButton#btnOpenFile"));
}

// Clearing an empty list keeps the window open and logs no error.
TEST_F(HomePage, EmptyHistoryShowsAnEmptyListThatClearingLeavesEmpty) {
    home->show();
    EXPECT_EQ(list()->count(), 0);
    QTest::mouseClick(child<QPushButton>("btnClear"), Qt::LeftButton);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(errorsLogged(), 0);
}

// plan01..plan12 get ctimes 1..12, so the first show lists plan12 down to plan03, each row 250x30.
// Remove deletes the top row from both list and store. The next show rebuilds from the store:
// plan11..plan03 move up and plan02 fills the tenth place.
TEST_F(HomePage, ShowsTheTenNewestAndRebuildsOnEveryShow) {
    QStringList paths;
    for (int i = 1; i <= 12; ++i)
        paths << QString("/drawings/plan%1.dxf").arg(i, 2, 10, QChar('0'));
    storeFiles(paths);

    home->show();
    QStringList newestFirst;
    for (int i = 12; i >= 3; --i)
        newestFirst << paths[i - 1];
    EXPECT_EQ(shownPaths(), newestFirst);
    EXPECT_EQ(row(0)->findChild<QLabel *>("labelItemName")->text(), "plan12.dxf");
    EXPECT_EQ(list()->item(0)->sizeHint(), QSize(250, 30));

    QTest::mouseClick(row(0)->findChild<QPushButton *>("btnRemove"), Qt::LeftButton);
    EXPECT_EQ(list()->count(), 9) << "removed at once, without asking";
    EXPECT_FALSE(QHistory::instance()->containsFile(paths[11].toStdWString()));

    home->hide();
    home->show();
    newestFirst.removeFirst();
    newestFirst << paths[1];
    EXPECT_EQ(shownPaths(), newestFirst) << "the eleventh moves up";
}

// Clear empties the store as well as the widget.
TEST_F(HomePage, ClearEmptiesStoreAndList) {
    storeFiles({"/drawings/a.dxf", "/drawings/b.dwg"});
    home->show();
    ASSERT_EQ(list()->count(), 2);
    QTest::mouseClick(child<QPushButton>("btnClear"), Qt::LeftButton);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(QHistory::instance()->queryFiles().size(), 0u);
}

TEST_F(HomePage, NamesTooWideAreElidedWithTheFullNameAsToolTip) {
    // A row made at factor 1.0, used only to get the metrics that every case is measured with.
    QItemFileWidget probe(nullptr);
    probe.setFileInfo("/p", "x");
    const QFontMetrics metrics = probe.findChild<QLabel *>("labelItemName")->fontMetrics();
    EXPECT_EQ(probe.findChild<QLabel *>("labelItemName")->font().pixelSize(), 14)
        << "measured in the row's font";
    // Fits 250 - 16 - 14 - 46 = 174 pixels at factor 1.0, not 128 at 2.0.
    QString medium = "m";
    // Stops at the first name whose width with ".dxf" exceeds 150 pixels, so the medium name lies
    // between the two limits and fits only at factor 1.0.
    while (metrics.horizontalAdvance(medium + ".dxf") <= 150)
        medium += "m";
    medium += ".dxf";
    // Sixty w's are too wide at either factor.
    const QString longName = QString(60, QChar('w')) + ".dxf";

    const struct {
        float factor;
        QString name;
        bool elided;
    } cases[] = {
        {1.0f, "a.dxf", false}, {1.0f, medium, false}, {1.0f, longName, true},
        {2.0f, "a.dxf", false}, {2.0f, medium, true},
    };
    for (const auto &c : cases) {
        setScaleFactor(c.factor);
        QItemFileWidget item(nullptr);
        item.setFileInfo("/drawings/" + c.name, c.name);
        const QLabel *label = item.findChild<QLabel *>("labelItemName");
        // At factor 2.0, if scaled(46) is 92, this is 250 - 16 - 14 - 92 = 128.
        const int available = 250 - 16 - 14 - scaled(46);
        if (c.elided) {
            // An elided label ends in U+2026, fits the space and carries the full name as tooltip;
            // a label that fits has no tooltip.
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << c.name.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(label->text()), available);
            EXPECT_EQ(label->toolTip(), c.name);
        } else {
            EXPECT_EQ(label->text(), c.name);
            EXPECT_TRUE(label->toolTip().isEmpty()) << c.name.toStdString();
        }
    }
}

// The open button hides the window and emits once with an empty path; the close button hides it
// without emitting.
TEST_F(HomePage, OpenButtonReportsAnEmptyPathAndCloseButtonNothing) {
    QSignalSpy opened(home.get(), SIGNAL(signal_open_file(const QString &)));
    home->show();
    QTest::mouseClick(child<QPushButton>("btnOpenFile"), Qt::LeftButton);
    EXPECT_FALSE(home->isVisible());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QString());

    home->show();
    QTest::mouseClick(child<QPushButton>("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(home->isVisible());
    EXPECT_EQ(opened.count(), 1);
}

// Each target gets a fresh show and spy, so only its own click is counted; the wait covers a
// signal emitted through the event queue.
TEST_F(HomePage, LeftClickOnIconOrNameOpensTheFile) {
    const QString path = existingFile("plan.dxf");
    storeFiles({path});
    for (const char *target : {"labelItemIco", "labelItemName"}) {
        home->show();
        QSignalSpy opened(home.get(), SIGNAL(signal_open_file(const QString &)));
        click(row(0)->findChild<QLabel *>(target), Qt::LeftButton);
        ASSERT_TRUE(opened.count() == 1 || opened.wait(1000)) << target;
        EXPECT_EQ(opened.at(0).at(0).toString(), path);
        EXPECT_FALSE(home->isVisible());
    }
}

// processEvents delivers anything queued before the count is checked.
TEST_F(HomePage, RightClickOrAClickBesideTheNameOpensNothing) {
    storeFiles({existingFile("plan.dxf")});
    home->show();
    QSignalSpy opened(home.get(), SIGNAL(signal_open_file(const QString &)));
    click(row(0)->findChild<QLabel *>("labelItemName"), Qt::RightButton);
    click(row(0)->findChild<QFrame *>("frameMain"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(home->isVisible());
}

// gone.dxf is never created, and as the newer row it lists first. Clicking it logs the box's text
// with the "QMsgBox: " prefix, drops the row from both list and store, emits nothing and keeps the
// window open.
TEST_F(HomePage, MissingFileIsWarnedAboutAndDropped) {
    const QString gone = files.filePath("gone.dxf");
    const QString kept = existingFile("kept.dxf");
    storeFiles({kept, gone});
    home->show();
    ASSERT_EQ(shownPaths(), QStringList({gone, kept}));
    QSignalSpy opened(home.get(), SIGNAL(signal_open_file(const QString &)));
    logger::m_bDebug = true; // the unattended box reports at warning level
    click(row(0)->findChild<QLabel *>("labelItemName"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(wasLogged(2, QString::fromUtf8("QMsgBox: 文件不存在！")));
    EXPECT_EQ(shownPaths(), QStringList({kept}));
    EXPECT_FALSE(QHistory::instance()->containsFile(gone.toStdWString()));
    EXPECT_TRUE(QHistory::instance()->containsFile(kept.toStdWString()));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(home->isVisible());
}

// Press at (300,200) and move to (350,260) shift the window by (50,60), from (100,100) to
// (150,160).
TEST_F(HomePage, LeftDragOnAnEmptyPartMovesTheWindow) {
    home->show();
    home->move(100, 100);
    QWidget *empty = child<QFrame>("frameRight");
    sendMouse(empty, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(empty, QEvent::MouseMove, {350, 260}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(home->pos(), QPoint(150, 160));
    // The release reports RightButton, yet the drag still ends, so the next move changes nothing.
    sendMouse(empty, QEvent::MouseButtonRelease, {350, 260}, Qt::RightButton, Qt::LeftButton);
    sendMouse(empty, QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(home->pos(), QPoint(150, 160)) << "any button's release ends the drag";

    sendMouse(empty, QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::RightButton);
    sendMouse(empty, QEvent::MouseMove, {320, 220}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(home->pos(), QPoint(150, 160)) << "only the left button drags";
}

TEST_F(HomePage, UnusableHistoryLeavesAnEmptyListAndIsLogged) {
    // A damaged file is set aside and a fresh list begins, so nothing fails;
    // an unreachable one fails on every use.
    const struct {
        const char *name;
        void (*spoil)();
        // afterShow and afterClear are running totals of "exception" records: the unwritable case
        // logs one on show and one more on clear.
        int afterShow;
        int afterClear;
    } cases[] = {
        {"damaged",
         [] {
             QFile file(historyPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             QRandomGenerator random(7);
             for (int i = 0; i < 4096; ++i)
                 file.putChar(char(random.bounded(256)));
         },
         0, 0},
        {"unwritable", [] { ASSERT_TRUE(QDir().mkpath(historyPath())); }, 1, 2},
    };
    for (const auto &c : cases) {
        // Each case starts without the previous case's file; logged is cleared after the damage so
        // only show and clear are counted.
        forgetStore();
        c.spoil();
        logged.clear();
        home->show();
        EXPECT_EQ(list()->count(), 0) << c.name;
        EXPECT_EQ(errorsLogged(), c.afterShow) << c.name;
        QTest::mouseClick(child<QPushButton>("btnClear"), Qt::LeftButton);
        EXPECT_EQ(errorsLogged(), c.afterClear) << c.name;
        EXPECT_TRUE(home->isVisible());
        home->hide();
    }
}

// The other connection's exclusive lock makes clear fail: one error, and both rows stay listed. A
// show while still locked cannot read, so it lists nothing and logs a second error; after the
// commit the undeleted rows come back.
TEST_F(HomePage, LockedHistoryKeepsTheListWhenClearingFails) {
    storeFiles({"/drawings/a.dxf", "/drawings/b.dwg"});
    home->show();
    ASSERT_EQ(list()->count(), 2);
    auto other = openSecondConnection();
    other->exec(L"BEGIN EXCLUSIVE", {});

    QTest::mouseClick(child<QPushButton>("btnClear"), Qt::LeftButton);
    EXPECT_EQ(list()->count(), 2);
    EXPECT_EQ(errorsLogged(), 1);
    home->hide();
    home->show();
    EXPECT_EQ(list()->count(), 0) << "a list that cannot be read shows empty";
    EXPECT_EQ(errorsLogged(), 2);

    other->exec(L"COMMIT", {});
    home->hide();
    home->show();
    EXPECT_EQ(list()->count(), 2);
}
