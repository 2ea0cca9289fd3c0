#include "drawingfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST(DrawingFiles, PicksTheFirstPathWhenItIsADrawing) {
    const struct {
        QString argument;
        QString file;
    } cases[] = {
        {"/d/a.dxf;/d/b.dxf", "/d/a.dxf"},
        {"/d/A.DWG", "/d/A.DWG"},
        {"/d/a.Dxf", "/d/a.Dxf"},
        {"/d/a.pdf", ""},
        {"/d/a.pdf;/d/b.dxf", ""},
        {";/d/b.dxf", ""},
        {"", ""},
        {"/d/a.dxf.bak", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DrawingFiles::fileToLoad(c.argument), c.file) << c.argument.toStdString();
}

TEST(DrawingFiles, AFolderStandsForItsFirstVisibleFileByName) {
    QTemporaryDir dir;
    touch(dir.filePath("b.dxf"));
    touch(dir.filePath("A.dwg"));
    touch(dir.filePath(".hidden.dxf"));
    QDir(dir.path()).mkdir("0sub");
    EXPECT_EQ(DrawingFiles::fileToLoad(dir.path()), QDir(dir.path()).absoluteFilePath("A.dwg"));

    QTemporaryDir other;
    touch(other.filePath("a.txt"));
    touch(other.filePath("b.dxf"));
    EXPECT_EQ(DrawingFiles::fileToLoad(other.path() + ";/x/y.dxf"), QString());

    QTemporaryDir empty;
    EXPECT_EQ(DrawingFiles::fileToLoad(empty.path()), QString());
}

TEST(DrawingFiles, TheLoadElementEscapesOnlyTheFileAttribute) {
    EXPECT_EQ(DrawingFiles::loadBody("/d/a.dxf"), L"<load file=\"/d/a.dxf\"/>");
    EXPECT_EQ(DrawingFiles::loadBody("/d/R&D <\"x\"> 'y'.dxf"),
              L"<load file=\"/d/R&amp;D &lt;&quot;x&quot;&gt; &apos;y&apos;.dxf\"/>");
    EXPECT_EQ(DrawingFiles::loadBody("/d/图纸.dxf"), L"<load file=\"/d/图纸.dxf\"/>");
}
