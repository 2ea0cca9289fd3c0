/*
 * Tests CGlobal against the environment. The data path must follow XDG_DATA_HOME or the home
 * default and be created, and the app path must be the executable's folder. The build date must
 * parse and not lie after tomorrow, and the app title must become the message box title. init must
 * send only error records to the log file until release. ScopedEnv sets a variable for the scope
 * of each test.
 */
#include "cglobal.h"
#include "logger.h"
#include "qmsgbox.h"
#include "scopedenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CGlobalTest, AppDataPathFollowsXdgDataHomeAndIsCreated) {
    QTemporaryDir root;
    // Only asking for the path is expected to create the folder.
    ScopedEnv data("XDG_DATA_HOME", (root.path() + "/share").toUtf8());
    const QString path = CGlobal::getAppDataPath();
    EXPECT_EQ(path, root.path() + "/share/vexmoor/");
    EXPECT_TRUE(QDir(path).exists());
}

TEST(CGlobalTest, AppDataPathDefaultsUnderHome) {
    ScopedEnv data("XDG_DATA_HOME", QByteArray());
    EXPECT_EQ(CGlobal::getAppDataPath(), QDir::homePath() + "/.local/share/vexmoor/");
    EXPECT_TRUE(QDir(CGlobal::getAppDataPath()).exists());
}

TEST(CGlobalTest, AppPathIsExecutableFolder) {
    EXPECT_EQ(CGlobal::getAppPath(), QCoreApplication::applicationDirPath() + "/");
}

TEST(CGlobalTest, BuildDateIsARealDateNotInTheFuture) {
    const int built = CGlobal::getBuildDate();
    const QDate date = QDate::fromString(QString::number(built), "yyyyMMdd");
    EXPECT_TRUE(date.isValid()) << built;
    // One day of slack is allowed between the build clock and today's date.
    EXPECT_LE(date, QDate::currentDate().addDays(1));
}

TEST(CGlobalTest, TheAppTitleNamesTheMessageBoxes) {
    // Interactive mode is forced so a real box appears; headless, showWarning would return without
    // any window to read a title from.
    ScopedEnv interactive("BRENLOW_NONINTERACTIVE", "0");
    CGlobal::setAppTitle(QString::fromUtf8("哈尔文"));
    QString title;
    // Answers the box as soon as it is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                title = box->windowTitle();
                box->done(QMessageBox::Ok);
            }
        }
    });
    // Polls every 20 ms while the box runs its own event loop inside showWarning.
    answer.start(20);
    EXPECT_EQ(QMsgBox::showWarning("saved", QMsgBox::Ok), QMsgBox::Ok);
    EXPECT_EQ(title, QString::fromUtf8("哈尔文"));
    CGlobal::setAppTitle(QString());
}

TEST(CGlobalTest, InitLogsErrorsToFileUntilRelease) {
    QTemporaryDir root;
    ScopedEnv data("XDG_DATA_HOME", root.path().toUtf8());
    CGlobal::init();
    ASSERT_TRUE(bool(logger::m_callback));
    // The CR LF pair becomes a single " | "; the level 3 record is expected to be dropped because
    // debug mode is off.
    logger::log(1, "cwinapp", 90, L"first\r\nsecond");
    logger::log(3, "cwinapp", 91, L"info is filtered");
    CGlobal::release();
    EXPECT_FALSE(bool(logger::m_callback));
    // After release there is no callback, so this record must not reach the file.
    logger::log(1, "cwinapp", 92, L"after release");

    QFile file(root.path() + "/vexmoor/logs/vexmoor.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2); // one record and the empty rest after its newline
    const QRegularExpression shape(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d L1 cwinapp:90 first \\| second$");
    EXPECT_TRUE(shape.match(QString::fromUtf8(lines[0])).hasMatch()) << lines[0].constData();
    EXPECT_TRUE(lines[1].isEmpty());
}
