// The keys a CAD user presses, sent to the control as key events.
#include "io/drawingloader.h"
#include "edit/drawingeditor.h"
#include "ui/batchprintwindow.h"
#include "ui/prompt.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/drawingviewcanvas.h"
#include "ui/layoutbar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// The third LINE has group code 67 set to 1, which places it in paper space. So model space holds
// two lines, and the drawing gets one paper-space layout besides Model.
QByteArray twoLines() {
    return "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n"
           "0\nLINE\n10\n0\n20\n10\n11\n10\n21\n0\n"
           "0\nLINE\n67\n1\n10\n20\n20\n30\n11\n120\n21\n30\n"
           "0\nENDSEC\n0\nEOF\n";
}

class EditorShortcuts : public ::testing::Test {
protected:
    // Writes the same drawing to three files, then shows and activates the window, since focus
    // only takes hold in an active window and the key presses rely on it. Loading b.dxf after
    // a.dxf leaves it current at index 1; c.dxf is kept for Ctrl+O.
    void SetUp() override {
        for (const char *name : {"a.dxf", "b.dxf", "c.dxf"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(twoLines());
        }
        editor.resize(900, 700);
        editor.show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        open("a.dxf");
        open("b.dxf");
    }
    void TearDown() override { Prompt::setFileChooser({}); }

    void open(const char *name) {
        DrawingInfo info;
        QString error;
        // Loads through the engine as the host does, which adds a tab for the drawing and makes it
        // current.
        ASSERT_TRUE(editor.engine().load(dir.filePath(name), info, error)) << qPrintable(error);
    }
    // Always returns the current tab's view, so helpers and checks follow whichever drawing
    // Ctrl+Tab, Ctrl+W or Ctrl+O left on show.
    DrawingView *view() const { return editor.tabs()->currentView(); }
    // Keys reach the control where the user's focus is: on the drawing.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // Focus is set again before every press, because the current view, and with it the canvas,
        // can change between presses.
        view()->canvas()->setFocus();
        QTest::keyClick(view()->canvas(), Qt::Key(key), modifiers);
    }
    int entities() const {
        // Counts only the model-space block, so the paper-space line never counts: 2 after
        // loading, 0 after the selection is deleted.
        return view()->drawing().blocks()[view()->drawing().modelSpace()].entities.size();
    }

    QTemporaryDir dir;
    CadEditorWidget editor;
};

} // namespace

// With two tabs and b.dxf current at index 1, Ctrl+Tab goes to 0 and then wraps back to 1.
// Ctrl+Shift+Backtab steps back to 0, and Ctrl+W closes a.dxf there, leaving b.dxf.
TEST_F(EditorShortcuts, CtrlTabStepsThroughTheDrawingsAndCtrlWClosesOne) {
    ASSERT_EQ(editor.tabs()->currentIndex(), 1);
    press(Qt::Key_Tab);
    EXPECT_EQ(editor.tabs()->currentIndex(), 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(editor.tabs()->currentIndex(), 1) << "after the last comes the first";
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.tabs()->currentIndex(), 0);
    press(Qt::Key_W);
    ASSERT_EQ(editor.tabs()->count(), 1);
    EXPECT_TRUE(view()->file().endsWith("b.dxf"));
}

TEST_F(EditorShortcuts, SelectAllDeleteUndoRedoSaveAndEscape) {
    press(Qt::Key_A);
    EXPECT_EQ(view()->editor()->selection().size(), 2) << "every entity of the layout on show";
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(view()->editor()->selection().isEmpty());
    press(Qt::Key_A);
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(entities(), 0);
    press(Qt::Key_Z);
    EXPECT_EQ(entities(), 2);
    press(Qt::Key_Y);
    EXPECT_EQ(entities(), 0);
    // Ctrl+Y has emptied the redo stack, so Ctrl+Shift+Z changes nothing here. The following undo
    // and Ctrl+Shift+Z pair shows that it redoes just as Ctrl+Y does.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entities(), 0) << "nothing left to redo";
    press(Qt::Key_Z);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entities(), 0);
    ASSERT_TRUE(view()->isModified());
    press(Qt::Key_S);
    EXPECT_FALSE(view()->isModified());
    const LoadedDrawings saved = DrawingLoader::load(dir.filePath("b.dxf"));
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error);
    EXPECT_TRUE(saved.drawings.first().blocks()[0].entities.isEmpty()) << "the deletion was saved";
}

TEST_F(EditorShortcuts, EscapeLeavesPanModeAndClearsTheCommandLine) {
    view()->setPanMode(true);
    QLineEdit *input = editor.commandLine()->input();
    input->setText("ZOO");
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_FALSE(view()->panAction()->isChecked());
}

TEST_F(EditorShortcuts, CtrlShiftSSavesUnderANewNameAndCtrlOOpens) {
    const QString copy = dir.filePath("copy.dxf");
    Prompt::setFileChooser([&](const QString &, const QString &) { return copy; });
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(view()->file(), copy);

    // Ctrl+O takes the path to open from CADENGINE_OPEN_FILES. The variable is removed right
    // after, so it cannot leak into later tests.
    qputenv("CADENGINE_OPEN_FILES", dir.filePath("c.dxf").toUtf8());
    press(Qt::Key_O);
    qunsetenv("CADENGINE_OPEN_FILES");
    EXPECT_EQ(editor.tabs()->count(), 3);
    EXPECT_TRUE(view()->file().endsWith("c.dxf"));
}

TEST_F(EditorShortcuts, CtrlPPrintsTheLayoutOnShow) {
    LayoutBar *layouts = view()->layoutBar();
    ASSERT_EQ(layouts->count(), 2) << "Model and one paper-space layout";
    // Index 1 is the paper-space layout. With it on show, Ctrl+P lists exactly that one layout in
    // the batch print window, identified by its tab text.
    layouts->setCurrentIndex(1);
    press(Qt::Key_P);
    auto *window = editor.engine().frameWindow()->findChild<BatchPrintWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto *list = window->findChild<QListWidget *>();
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().contains(layouts->tabText(1))) << qPrintable(list->item(0)->text());
    window->close();
}
