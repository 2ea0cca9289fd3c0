/*
 * Tests EngineDataFolder on a temporary tree: an application folder with language files (one of
 * them in a subfolder) and hints, plus a data folder path. prepare runs once or repeatedly, and
 * the results are read back.
 */
#include "enginedatafolder.h"
#include "logger.h"
#include "resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {
void write(const QString &path, const QByteArray &data) {
    // Parent folders are created first so fixtures can sit at any depth.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray read(const QString &path) {
    QFile file(path);
    // A missing file reads as empty bytes, so the comparisons fail instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Folders {
    QTemporaryDir root;
    QString app = root.filePath("app/");
    QString data = root.filePath("data/CADSoftTools/CADEditorX 14/");
    Folders() {
        initResources();
        write(app + "lng/English.lng", "en");
        write(app + "lng/Chinese.lng", "zh");
        write(app + "lng/old/Legacy.lng", "old");
        write(app + "Hints/English.hints", "hint");
    }
};
} // namespace

TEST(EngineDataFolder, SitsBesideTheApplicationDataFolder) {
    EXPECT_EQ(EngineDataFolder::locate("/home/u/.local/share/vexmoor/"),
              "/home/u/.local/share/CADSoftTools/CADEditorX 14/");
}

TEST(EngineDataFolder, FirstStartCopiesFilesButNotSubFolders) {
    Folders f;
    EngineDataFolder::prepare(f.app, f.data);
    EXPECT_EQ(read(f.data + "lng/English.lng"), "en");
    EXPECT_EQ(read(f.data + "lng/Chinese.lng"), "zh");
    EXPECT_FALSE(QDir(f.data + "lng/old").exists());
    EXPECT_EQ(read(f.data + "Hints/English.hints"), "hint");
    const QByteArray layout = read(f.data + "Interface.xml");
    EXPECT_TRUE(layout.contains("<Interface Version=\"1.67\">"));
    EXPECT_TRUE(QFileInfo(f.data + "Interface.xml").isWritable()) << "the layout is the user's to change";
}

// After a first start, a changed layout, a changed or new language file and a deleted hint all
// stay as they are, because lng and Hints already exist. Only a missing Interface.xml is restored,
// since it is checked on its own.
TEST(EngineDataFolder, NothingThatExistsIsReplacedAndADeletedLayoutComesBack) {
    Folders f;
    EngineDataFolder::prepare(f.app, f.data);
    write(f.data + "Interface.xml", "<Interface mine=\"1\"/>");
    write(f.app + "lng/English.lng", "newer");
    write(f.app + "lng/German.lng", "de");
    QFile::remove(f.data + "Hints/English.hints");

    EngineDataFolder::prepare(f.app, f.data);
    EXPECT_EQ(read(f.data + "Interface.xml"), "<Interface mine=\"1\"/>");
    EXPECT_EQ(read(f.data + "lng/English.lng"), "en");
    EXPECT_FALSE(QFile::exists(f.data + "lng/German.lng"));
    EXPECT_FALSE(QFile::exists(f.data + "Hints/English.hints")) << "an existing folder is not refreshed";

    QFile::remove(f.data + "Interface.xml");
    EngineDataFolder::prepare(f.app, f.data);
    EXPECT_TRUE(read(f.data + "Interface.xml").contains("Version=\"1.67\""));
}

TEST(EngineDataFolder, MissingSourcesOrAnUnwritableFolderDoNotStopStartUp) {
    std::vector<logger::LogRecord> logged;
    // The callback is restored before the assertions, so an early ASSERT return cannot leave
    // behind a callback that refers to the local vector.
    const logger::Callback saved = logger::m_callback;
    logger::m_callback = [&](std::shared_ptr<logger::LogRecord> record) { logged.push_back(*record); };
    Folders f;
    // Without Hints only that copy is skipped and logged; lng and the layout still arrive.
    QDir(f.app + "Hints").removeRecursively();
    EngineDataFolder::prepare(f.app, f.data);
    EXPECT_TRUE(QFile::exists(f.data + "lng/English.lng"));
    EXPECT_FALSE(QDir(f.data + "Hints").exists());
    EXPECT_TRUE(QFile::exists(f.data + "Interface.xml"));

    // A file named "blocked" makes creating the data folder below it fail, so prepare logs the
    // problem and returns before writing a layout.
    write(f.root.filePath("blocked"), "a file where a folder should be");
    const QString blocked = f.root.filePath("blocked/CADEditorX 14/");
    EngineDataFolder::prepare(f.app, blocked);
    logger::m_callback = saved;
    EXPECT_FALSE(QFileInfo::exists(blocked + "Interface.xml"));
    const std::wstring expected[] = {L"the application folder lacks " + (f.app + "Hints").toStdWString(),
                                     L"cannot create the engine data folder " + blocked.toStdWString()};
    // Exactly these two problems are logged, in the order they happened, both at level 1.
    ASSERT_EQ(logged.size(), 2u);
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i].level, 1);
        EXPECT_EQ(logged[i].message, expected[i]);
    }
}
