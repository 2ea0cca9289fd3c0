/*
 * Checks where InstanceLock puts its files and that it refuses folders or lock files it cannot
 * call its own. The fixture points TMPDIR at a fresh temporary folder and gives XDG_RUNTIME_DIR an
 * empty value, so acquire falls back to vexmoor-<uid> inside that folder. The last test sets a
 * runtime folder instead.
 */
#include "instancelock.h"

#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No runtime folder: the lock goes to a folder in the (temporary) temp folder.
class InstanceLockInTemp : public ::testing::Test {
protected:
    // The user id in the folder name keeps different users' folders apart.
    QString lockFolder() const { return temp.path() + QStringLiteral("/vexmoor-%1").arg(getuid()); }
    // The permission bits of path itself, not of a link's target, because lstat does not follow
    // links; 0 when path does not exist. Masking with 07777 drops the file type, so a private
    // folder reads 0700.
    static unsigned mode(const QString &path) {
        struct stat info;
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    // Members are built in order, so both temporary folders exist before TMPDIR points at temp.
    ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(temp.path())};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", QByteArray()};
};

} // namespace

TEST_F(InstanceLockInTemp, MakesAPrivateFolderAndTellsASecondHolderItExists) {
    ASSERT_EQ(QString::fromStdString(InstanceLock::folder()), lockFolder());
    EXPECT_EQ(InstanceLock::acquire(L"FIRST"), InstanceLock::Result::Created);
    // The folder must be 0700 and the lock file 0600, with nothing readable by other users.
    EXPECT_EQ(mode(lockFolder()), 0700u);
    EXPECT_EQ(mode(lockFolder() + "/FIRST.lock"), 0600u);
    // A second open of the same file conflicts, as another process's would.
    EXPECT_EQ(InstanceLock::acquire(L"FIRST"), InstanceLock::Result::AlreadyExists);
}

TEST_F(InstanceLockInTemp, MakesAnOlderOpenFolderOfOursPrivate) {
    // The umask can reduce mkdir's mode, so chmod sets 0755 for certain before acquire has to
    // tighten it.
    ASSERT_EQ(::mkdir(QFile::encodeName(lockFolder()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(lockFolder()).constData(), 0755), 0);
    EXPECT_EQ(InstanceLock::acquire(L"OLDER"), InstanceLock::Result::Created);
    EXPECT_EQ(mode(lockFolder()), 0700u);
}

// Each case prepares a folder or lock file that acquire must refuse. acquire must fail, give a
// reason and create nothing through a link.
TEST_F(InstanceLockInTemp, RefusesAFolderOrLockFileSomeoneElseCouldHavePlaced) {
    const QString target = elsewhere.path() + "/target";
    const struct {
        const char *name;
        bool needsRoot;
        bool (*prepare)(const QString &folder, const QString &target);
    } cases[] = {
        {"folder is a link to a folder", false,
         [](const QString &folder, const QString &target) {
             return QDir().mkpath(target) && QFile::link(target, folder);
         }},
        {"folder is a plain file", false,
         [](const QString &folder, const QString &) {
             QFile file(folder);
             return file.open(QIODevice::WriteOnly);
         }},
        {"folder belongs to another user", true,
         [](const QString &folder, const QString &) {
             // Handing the folder to another user id needs root, hence the skip in the loop.
             return QDir().mkpath(folder) &&
                    ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
         }},
        {"lock file is a link", false,
         [](const QString &folder, const QString &target) {
             return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 &&
                    QFile::link(target, folder + "/LINKED.lock");
         }},
    };
    for (const auto &c : cases) {
        if (c.needsRoot && getuid() != 0) {
            std::printf("skipped \"%s\": needs root to give a folder away\n", c.name);
            continue;
        }
        // Clears what the previous case left: the folder as a folder, then as a file or link, and
        // the link's target.
        QDir(lockFolder()).removeRecursively();
        QFile::remove(lockFolder());
        QDir(target).removeRecursively();
        ASSERT_TRUE(c.prepare(lockFolder(), target)) << c.name;
        std::string error;
        EXPECT_EQ(InstanceLock::acquire(L"LINKED", &error), InstanceLock::Result::Failed) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A lock file opened through a link would show up in target, or as target itself in the
        // lock-link case.
        EXPECT_FALSE(QFileInfo::exists(target + "/LINKED.lock")) << c.name;
        EXPECT_FALSE(QFileInfo(target).isFile()) << c.name << ": nothing created through the link";
    }
}

TEST(InstanceLock, UsesTheRuntimeFolderWhenThereIsOne) {
    QTemporaryDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(InstanceLock::lockPath(L"VEXMOOR_1_1"),
              QFile::encodeName(runtime.path()).toStdString() + "/VEXMOOR_1_1.lock");
    // The lock file sits directly in the runtime folder, with no vexmoor-<uid> folder in between.
    EXPECT_EQ(InstanceLock::acquire(L"RUNTIME"), InstanceLock::Result::Created);
    EXPECT_TRUE(QFileInfo(runtime.path() + "/RUNTIME.lock").isFile());
}
