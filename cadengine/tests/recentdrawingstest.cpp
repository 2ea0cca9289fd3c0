// The File menu lists the drawings the host opened last, read from its
// recent-file database and never written to.
#include "protocol/recentdrawings.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/ribbon.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace cadengine;

namespace {

// The host's table, with rows of path and time.
QString historyDatabase(const QTemporaryDir &dir, const QVector<QPair<QString, double>> &rows) {
    const QString path = dir.filePath("history.db");
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Only filePath and ctime matter to the tests; fileName gets a dummy value. Return codes of
    // the statements are not checked.
    sqlite3_exec(db,
                 "CREATE TABLE history(Id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, filePath VARCHAR(255), "
                 "fileName VARCHAR(255), ctime DOUBLE NOT NULL)",
                 nullptr, nullptr, nullptr);
    for (const auto &row : rows) {
        // A larger ctime counts as newer in the tests' expectations.
        const QByteArray sql =
            QStringLiteral("INSERT INTO history(filePath,fileName,ctime) VALUES('%1','x',%2)")
                .arg(row.first)
                .arg(row.second)
                .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    // Closed so the file is complete on disk before it is hashed and read.
    sqlite3_close(db);
    return path;
}

// Hashes the file bytes only so the test can tell whether the database changed.
QByteArray digest(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

QList<QAction *> recentEntries(CadEditorWidget &editor) {
    // The recent menu is filled when the File menu is about to show; emitting the signal runs that
    // fill without opening the menu.
    emit editor.ribbon()->fileMenu()->aboutToShow();
    return editor.ribbon()->recentMenu()->actions();
}

// Points the engine at a chosen database through the environment for as long as the object lives,
// and clears the variable afterwards so later tests do not see it. Tests create it before the
// editor.
struct RecentStore {
    explicit RecentStore(const QString &path) { qputenv("CADENGINE_RECENT_STORE", path.toUtf8()); }
    ~RecentStore() { qunsetenv("CADENGINE_RECENT_STORE"); }
};

} // namespace

TEST(RecentDrawings, TheFileMenuListsTheHostsNewestDrawingsFirst) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n");
    file.close();
    const QString gone = dir.filePath("gone.dxf");
    // plan has times 300 and 50, gone 100: plan must come first on its newest time and appear only
    // once, gone second.
    const QString database = historyDatabase(dir, {{gone, 100}, {plan, 300}, {plan, 50}});
    const QByteArray before = digest(database);
    RecentStore store(database);

    CadEditorWidget editor;
    const QList<QAction *> entries = recentEntries(editor);
    ASSERT_EQ(entries.size(), 2) << "a path listed twice shows once";
    EXPECT_EQ(entries[0]->data().toString(), plan);
    // "&1" gives the entry the keyboard shortcut 1.
    EXPECT_EQ(entries[0]->text(), "&1 plan.dxf");
    EXPECT_EQ(entries[1]->data().toString(), gone);

    // A listed file that no longer exists opens no tab; its name goes to the command-line log
    // instead.
    entries[1]->trigger();
    EXPECT_EQ(editor.tabs()->count(), 0);
    const QString log = editor.commandLine()->findChild<QPlainTextEdit *>()->toPlainText();
    EXPECT_TRUE(log.contains("gone.dxf")) << qPrintable(log);
    entries[0]->trigger();
    ASSERT_EQ(editor.tabs()->count(), 1);
    EXPECT_EQ(editor.engine().drawings().first().file, plan);
    EXPECT_EQ(digest(database), before) << "the engine never writes the host's database";
}

TEST(RecentDrawings, AMissingOrDamagedDatabaseGivesAnEmptyList) {
    QTemporaryDir dir;
    QFile damaged(dir.filePath("damaged.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    const QString empty = historyDatabase(dir, {});
    // A missing file, a file of 4096 'x' bytes that is no database, and an empty table must all
    // give an empty list and a single disabled placeholder entry.
    for (const QString &path : {dir.filePath("missing.db"), damaged.fileName(), empty}) {
        QString error;
        EXPECT_TRUE(RecentDrawings::read(path, 10, error).isEmpty()) << qPrintable(path);
        // Declared before the editor so it outlives it within each pass.
        RecentStore store(path);
        CadEditorWidget editor;
        const QList<QAction *> entries = recentEntries(editor);
        ASSERT_EQ(entries.size(), 1) << qPrintable(path);
        EXPECT_FALSE(entries[0]->isEnabled());
        EXPECT_EQ(entries[0]->text(), "No recent drawings");
    }
}
