/*
 * Tests that loading a DWG through the editor's command interface opens one tab named after the
 * file, holding the drawing read from it, and that a damaged DWG is reported without touching tabs
 * already open. Every request goes through send, which wraps an XML body in the cadsofttools
 * envelope and hands it to the engine. The fixture skips when the sample folder is absent and
 * otherwise points the reader at the configured conversion script for the test's duration.
 */
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// The engine's return code must be 0 even when the load fails, because a failed load is reported
// inside the reply text rather than through the code.
QString send(CadEditorWidget &editor, const QString &body) {
    const QString request = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools "
                                           "version=\"2.0\">%1\r\n</cadsofttools>")
                                .arg(body);
    std::u16string reply;
    EXPECT_EQ(editor.engine().command(request.toStdU16String(), reply), 0);
    return QString::fromStdU16String(reply);
}

class DwgLoad : public testing::Test {
protected:
    void SetUp() override {
        // Without the sample folder the tests cannot run, so they are skipped rather than failed.
        if (!QDir(QStringLiteral(CADENGINE_DWG_FIXTURES)).exists())
            GTEST_SKIP() << "no DWG samples at " CADENGINE_DWG_FIXTURES;
        qputenv("CADENGINE_DWG_SCRIPT", CADENGINE_DWG_SCRIPT_FILE);
    }
    // The script variable is removed again so it cannot leak into tests that run later in the same
    // process.
    void TearDown() override { qunsetenv("CADENGINE_DWG_SCRIPT"); }
};

} // namespace

TEST_F(DwgLoad, ADwgOpensInATabUnderItsOwnPath) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.dwg");
    // The sample is copied under a new name so the test can check that the tab and view carry the
    // loaded path, not the fixture's name.
    ASSERT_TRUE(QFile::copy(CADENGINE_DWG_FIXTURES "/sample_2018.dwg", path));
    CadEditorWidget editor;

    const QString reply = send(editor, QStringLiteral("<load file=\"%1\"/>").arg(path));
    ASSERT_EQ(editor.tabs()->count(), 1) << reply.toStdString();
    EXPECT_EQ(editor.tabs()->view(0)->file(), path);
    EXPECT_EQ(editor.tabs()->tabText(0), "plan.dwg");
    EXPECT_EQ(editor.tabs()->view(0)->drawing().entityCount(), 6);
    EXPECT_TRUE(reply.contains(QStringLiteral("file=\"%1\"").arg(path))) << reply.toStdString();

    // Loading a path that is already open must reuse its tab instead of adding a second one.
    send(editor, QStringLiteral("<load file=\"%1\"/>").arg(path));
    EXPECT_EQ(editor.tabs()->count(), 1) << "an open DWG is made current, not read again";
}

TEST_F(DwgLoad, AnUnreadableDwgIsReportedAndLeavesOpenDrawingsAlone) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.dwg");
    ASSERT_TRUE(QFile::copy(CADENGINE_DWG_FIXTURES "/sample_2000.dwg", good));
    QFile bad(dir.filePath("bad.dwg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The content starts like a DWG header but stops there, so it is expected to count as damaged
    // rather than as not being a DWG at all.
    bad.write("AC1015 and nothing after it");
    bad.close();
    CadEditorWidget editor;
    send(editor, QStringLiteral("<load file=\"%1\"/>").arg(good));

    const QString reply = send(editor, QStringLiteral("<load file=\"%1\"/>").arg(bad.fileName()));
    EXPECT_TRUE(reply.contains("damaged or incomplete")) << reply.toStdString();
    EXPECT_TRUE(editor.commandLine()->history().contains("Error: " + bad.fileName() +
                                                         ": the DWG drawing is damaged"));
    // The tab for the good drawing stays and is still the only one.
    EXPECT_EQ(editor.tabs()->count(), 1);
}
