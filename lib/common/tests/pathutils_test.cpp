/*
 * Tests the path helpers in both their narrow and wide forms: the lexical parent lookup, relative
 * paths joined to a temporary current folder, the empty results when getcwd fails or a path passes
 * PATH_MAX, and existence checks on a file with spaces and non-ASCII characters. The tests that
 * change the current folder restore it at the end.
 */
#include "pathutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(PathUtils, ParentFolderIgnoresAFinalSeparatorAndKeepsItsOwn) {
    const struct {
        std::string path, parent;
    } cases[] = {
        {"/a/b/", "/a/"}, {"/a/b", "/a/"},  {"/a/./b/../c", "/a/"}, {"/a", "/"},
        {"/", ""},        {"/a/b/..", "/"}, {"//a//b", "/a/"},      {"/../..", ""},
    };
    // Each case runs through both forms. "/a/b/.." resolves to "/a", whose parent is "/", while
    // "/../.." resolves to "/", which has no parent.
    for (const auto &c : cases) {
        EXPECT_EQ(parentFolder(c.path), c.parent) << c.path;
        EXPECT_EQ(parentFolder(std::wstring(c.path.begin(), c.path.end())),
                  std::wstring(c.parent.begin(), c.parent.end()))
            << c.path;
    }
}

TEST(PathUtils, RelativePathsStartAtTheCurrentFolder) {
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::string cwd = QDir::currentPath().toStdString();
    EXPECT_EQ(fullPath("x/../y.dxf"), cwd + "/y.dxf");
    EXPECT_EQ(parentFolder("x/y"), cwd + "/x/");
    EXPECT_EQ(fullPath(L"图纸/a.dxf"), QDir::currentPath().toStdWString() + L"/图纸/a.dxf");
    // Restoring the folder keeps later tests from running inside a temporary folder that is
    // removed when dir goes out of scope.
    QDir::setCurrent(saved);
}

TEST(PathUtils, AnUnreadableCurrentFolderGivesNoAbsoluteForm) {
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    const QString gone = dir.filePath("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone)); // getcwd fails from now on
    EXPECT_EQ(fullPath("a.dxf"), "");
    EXPECT_EQ(fullPath(L"图纸/a.dxf"), L"");
    EXPECT_EQ(parentFolder("x/y"), "");
    EXPECT_EQ(fullPath("/abs/a.dxf"), "/abs/a.dxf") << "absolute paths need no current folder";
    QDir::setCurrent(saved);
}

TEST(PathUtils, TooLongAPathGivesEmptyResults) {
    // A path of 5001 characters is longer than PATH_MAX here, so fullPath gives an empty string
    // and parentFolder has nothing to cut.
    const std::string longPath = "/" + std::string(5000, 'a');
    EXPECT_EQ(fullPath(longPath), "");
    EXPECT_EQ(parentFolder(longPath + "/b"), "");
}

TEST(PathUtils, ExistenceOfFilesAndFolders) {
    QTemporaryDir dir;
    QFile file(dir.filePath("图 & 1.dxf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(pathExists(dir.path().toStdString()));
    EXPECT_TRUE(pathExists(dir.path().toStdWString()));
    EXPECT_TRUE(pathExists(file.fileName().toStdWString()));
    EXPECT_FALSE(pathExists(dir.filePath("missing/a.dxf").toStdWString()));
    EXPECT_FALSE(pathExists(std::wstring(L"/tmp/\xD800")));
}
