/*
 * Tests DrawingFiles: which path fileToLoad picks from a ";"-separated argument or a folder, and
 * what problem it reports. Also tests how absoluteArgument resolves each path against a base and
 * how loadBody escapes the file attribute. Only the first path decides, and a later drawing never
 * rescues it.
 */
#include "drawingfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An ASSERT failure here only returns from this helper; the test goes on with the file missing.
void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

// Paths under /d need not exist: a plain path is judged by its extension alone, in any letter
// case. So "a.dxf.bak" fails, and an empty first part gives nothing.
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

// A folder stands for its first visible file by name: "A.dwg" wins over "b.dxf", while
// ".hidden.dxf" and the folder "0sub" are passed over. When that first file is "a.txt", nothing is
// loaded.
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

// A ";" splits the argument only when the whole text names nothing on disk.
TEST(DrawingFiles, AnExistingNameWithASemicolonIsOnePath) {
    QTemporaryDir dir;
    const QDir base(dir.path());
    touch(base.filePath("plan.dxf"));
    touch(base.filePath("plan.dxf;v2.dxf"));
    touch(base.filePath("semi;colon.dxf"));
    touch(base.filePath("notes;a.dxf.txt"));
    // The missing.dxf case splits because the whole text names nothing, and its existing first
    // part is loaded. The last case names an existing file, but its extension is ".txt", so
    // nothing loads.
    const struct {
        QString argument;
        QString file;
    } cases[] = {
        {base.filePath("plan.dxf;v2.dxf"), base.filePath("plan.dxf;v2.dxf")},
        {base.filePath("semi;colon.dxf"), base.filePath("semi;colon.dxf")},
        {base.filePath("semi;colon.dxf") + ";" + base.filePath("plan.dxf"), ""}, // split: "…/semi"
        {base.filePath("plan.dxf") + ";" + base.filePath("missing.dxf"), base.filePath("plan.dxf")},
        {base.filePath("notes;a.dxf.txt"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DrawingFiles::fileToLoad(c.argument), c.file) << c.argument.toStdString();
}

// Success leaves the problem empty, even for "/d/a.dxf", which does not exist.
TEST(DrawingFiles, SaysWhyNothingIsLoaded) {
    QTemporaryDir empty;
    const struct {
        QString argument;
        QString problem;
    } cases[] = {
        {"/d/a.pdf", "/d/a.pdf is not a DWG or DXF drawing."},
        {"/d/a.pdf;/d/b.dxf", "/d/a.pdf is not a DWG or DXF drawing."},
        {"", "No file was named."},
        {";/d/b.dxf", "No file was named."},
        {empty.path(), "The folder " + empty.path() + " holds no files."},
        {"/d/a.dxf", ""},
    };
    for (const auto &c : cases) {
        QString problem;
        DrawingFiles::fileToLoad(c.argument, &problem);
        EXPECT_EQ(problem, c.problem) << c.argument.toStdString();
    }
}

// Each part is made absolute unless it already is, empty parts keep their place, and a name with
// ";" that exists under the base stays one path.
TEST(DrawingFiles, AbsoluteArgumentResolvesEachPathAgainstTheBase) {
    QTemporaryDir dir;
    const QDir base(dir.path());
    touch(base.filePath("semi;colon.dxf"));
    const struct {
        QString argument;
        QString absolute;
    } cases[] = {
        {"a.dxf", base.filePath("a.dxf")},
        {"a.dxf;sub/b.dxf", base.filePath("a.dxf") + ";" + base.filePath("sub/b.dxf")},
        {"semi;colon.dxf", base.filePath("semi;colon.dxf")},
        {"/x/a.dxf;;b.dxf", "/x/a.dxf;;" + base.filePath("b.dxf")},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DrawingFiles::absoluteArgument(c.argument, base), c.absolute) << c.argument.toStdString();
}

// All five XML special characters are escaped, and other text, Chinese included, passes unchanged.
TEST(DrawingFiles, TheLoadElementEscapesOnlyTheFileAttribute) {
    EXPECT_EQ(DrawingFiles::loadBody("/d/a.dxf"), L"<load file=\"/d/a.dxf\"/>");
    EXPECT_EQ(DrawingFiles::loadBody("/d/R&D <\"x\"> 'y'.dxf"),
              L"<load file=\"/d/R&amp;D &lt;&quot;x&quot;&gt; &apos;y&apos;.dxf\"/>");
    EXPECT_EQ(DrawingFiles::loadBody("/d/图纸.dxf"), L"<load file=\"/d/图纸.dxf\"/>");
}
