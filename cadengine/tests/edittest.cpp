/*
 * Drives the engine's editing features. On a DrawingView it covers selection by click, shift-click
 * and window, then delete, undo, redo, save and save-as, with each result read back through
 * DxfReader. It also covers the questions asked before a changed drawing closes or the frame
 * quits, and the ribbon's editing buttons. Mouse input goes straight to the canvas as Qt events,
 * at pixels converted from drawing coordinates. Prompt hooks replace the dialogs: Chooser supplies
 * a file path and Answer a fixed button, and each removes its hook when destroyed.
 */
#include "edit/drawingeditor.h"
#include "io/dxfreader.h"
#include "toolfixtures.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprintwindow.h"
#include "ui/cadeditor.h"
#include "ui/prompt.h"
#include "ui/toolframe.h"
#include "ui/cadeditorwidget.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/drawingviewcanvas.h"
#include "ui/prompt.h"
#include "ui/ribbon.h"
#include "ui/toolframe.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace cadengine;
using namespace toolfixtures;

namespace {

// 0: a line along the bottom, 1: a circle, 2: a line along the top, 3: a block
// reference with 4: its attribute.
QByteArray editable() {
    // The list holds five entities, because SEQEND only closes the attribute list and is not
    // counted. The attribute sits at (92,55) with height 4, and that is where the click at (93,56)
    // lands.
    return drawing(
        line(0, 0, 100, 0) + object("CIRCLE", {{10, "50"}, {20, "50"}, {40, "10"}}) + line(0, 100, 100, 100) +
            object("INSERT", {{66, "1"}, {2, "MARK"}, {10, "90"}, {20, "50"}}) +
            object("ATTRIB", {{10, "92"}, {20, "55"}, {40, "4"}, {1, "A1"}, {2, "TAG"}}) + object("SEQEND"),
        QByteArray(), QByteArray(), block("MARK", square("SOLID", -2, -2, 4)));
}

// Members are built in declaration order, so dir exists before path writes edit.dxf into it. The
// view gets a drawing read straight from that file, without the engine. It is sized and shown so
// the canvas has an area to map world points onto.
struct Fixture {
    QTemporaryDir dir;
    QString path = write(dir.path(), "edit.dxf", editable());
    std::unique_ptr<DrawingView> view;

    Fixture() {
        Drawing drawing;
        QString error;
        EXPECT_TRUE(DxfReader::read(path, drawing, error));
        view = std::make_unique<DrawingView>(path, std::move(drawing));
        view->resize(500, 500);
        view->show();
    }
    DrawingEditor *editor() const { return view->editor(); }
    DrawingViewCanvas *canvas() const { return view->canvas(); }
    QPointF pixel(QPointF world) const { return canvas()->toPixel(world); }
    int count() const { return view->drawing().blocks()[0].entities.size(); }
};

void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons held,
           Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // Press and release name LeftButton as the button that changed. A move names none and reports
    // only the held buttons, as Qt mouse events expect.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), button, held, keys);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget *widget, QPointF at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

void drag(QWidget *widget, QPointF from, QPointF to) {
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A single move goes straight to the end point, so the canvas sees one rectangle between the
    // two points.
    mouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// While in scope, every file dialog is answered with one fixed path. The destructor removes the
// hook, so the path cannot answer a prompt outside that scope.
struct Chooser {
    explicit Chooser(const QString &path) {
        Prompt::setFileChooser([path](const QString &, const QString &) { return path; });
    }
    ~Chooser() { Prompt::setFileChooser(nullptr); }
};

// Works the same way for questions: each one gets the fixed button until the object goes out of
// scope.
struct Answer {
    explicit Answer(QMessageBox::StandardButton button) {
        Prompt::setAnswerer([button](const QString &, QMessageBox::StandardButtons) { return button; });
    }
    ~Answer() { Prompt::setAnswerer(nullptr); }
};

Drawing reread(const QString &path) {
    Drawing drawing;
    QString error;
    EXPECT_TRUE(DxfReader::read(path, drawing, error)) << error.toStdString();
    return drawing;
}

} // namespace

TEST(Editing, SelectsByClickAndByWindow) {
    Fixture f;
    QWidget *canvas = f.canvas();
    // The steps share one canvas and run in order, and each starts from the selection the previous
    // step left.
    const struct {
        const char *what;
        std::function<void()> act;
        QVector<int> selected;
    } steps[] = {
        {"click on the bottom line",
         [&] {
             click(canvas, f.pixel({30, 0}));
         },
         {0}},
        {"shift-click adds the circle",
         [&] {
             click(canvas, f.pixel({60, 50}), Qt::ShiftModifier);
         },
         {0, 1}},
        {"shift-click again takes it off",
         [&] {
             click(canvas, f.pixel({60, 50}), Qt::ShiftModifier);
         },
         {0}},
        {"an attribute selects its block reference",
         [&] {
             click(canvas, f.pixel({93, 56}));
         },
         {3, 4}},
        {"a window takes what lies inside it",
         [&] {
             // Left to right, the window takes only what lies wholly inside x -5..105, y -5..55.
             // That is the bottom line and the block reference with its attribute. The circle
             // reaches y 60 and the top line sits at y 100, so neither is taken.
             drag(canvas, f.pixel({-5, -5}), f.pixel({105, 55}));
         },
         {0, 3, 4}},
        {"leftwards, what it crosses",
         [&] {
             // Right to left, the same rectangle also takes what it crosses, so the circle joins.
             drag(canvas, f.pixel({105, 55}), f.pixel({-5, -5}));
         },
         {0, 1, 3, 4}},
        {"a click on nothing clears",
         [&] {
             click(canvas, f.pixel({25, 75}));
         },
         {}},
    };
    for (const auto &step : steps) {
        step.act();
        EXPECT_EQ(f.editor()->selection(), step.selected) << step.what;
    }
}

TEST(Editing, DeleteUndoRedoAndSaveRoundTripThroughTheReader) {
    Fixture f;
    const Drawing original = f.view->drawing();
    const int drawn = f.canvas()->displayList().primitives().size();
    // The rectangle spans x -5..105, y -5..55. With the true argument it takes the circle as well,
    // since only the top line is left afterwards.
    f.editor()->selectWindow(QRectF(-5, -5, 110, 60), true);
    f.view->deleteSelection();
    EXPECT_EQ(f.count(), 1) << "the top line is left";
    EXPECT_TRUE(f.view->isModified());
    EXPECT_TRUE(f.view->title().endsWith(" *"));
    EXPECT_LT(f.canvas()->displayList().primitives().size(), drawn) << "drawn again without them";

    f.view->undo();
    EXPECT_EQ(f.count(), 5);
    expectSameDrawing(original, f.view->drawing());
    EXPECT_FALSE(f.view->isModified());
    f.view->redo();
    EXPECT_EQ(f.count(), 1);

    const QString copy = f.dir.filePath("copy.dxf");
    {
        Chooser chooser(copy);
        ASSERT_TRUE(f.view->saveAs());
    }
    EXPECT_EQ(f.view->file(), copy);
    EXPECT_FALSE(f.view->isModified());
    expectSameDrawing(f.view->drawing(), reread(copy));

    // After Save As the view's file is copy.dxf, so the plain save below writes the copy. The
    // checks then show that copy.dxf holds the original five entities and that edit.dxf was never
    // rewritten.
    f.view->undo();
    EXPECT_TRUE(f.view->isModified()) << "differs from the file now";
    ASSERT_TRUE(f.view->save());
    expectSameDrawing(original, reread(copy));
    SCOPED_TRACE("the first file was left alone");
    expectSameDrawing(original, reread(f.path));
}

TEST(Editing, AChangedDrawingIsAskedAboutBeforeItCloses) {
    const struct {
        QMessageBox::StandardButton answer;
        bool closes;
        int entitiesInFile;
    } cases[] = {
        {QMessageBox::Cancel, false, 5},
        {QMessageBox::Discard, true, 5},
        {QMessageBox::Save, true, 4},
    };
    // Each case gets a fresh directory and editor. selectAt at (50,100) picks the top line, so a
    // saved file has 4 entities and an unsaved one keeps 5.
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = write(dir.path(), "a.dxf", editable());
        CadEditorWidget editor;
        DrawingInfo info;
        QString error;
        ASSERT_TRUE(editor.engine().load(path, info, error));
        DrawingView *view = editor.tabs()->currentView();
        view->editor()->selectAt({50, 100}, 1);
        view->deleteSelection();
        EXPECT_EQ(editor.tabs()->tabText(0), "a.dxf *");
        Answer answer(c.answer);
        emit editor.tabs()->tabCloseRequested(0);
        // Delivers pending deferred deletions, so the close has finished before the tabs are
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor.tabs()->count(), c.closes ? 0 : 1);
        EXPECT_EQ(reread(path).blocks()[0].entities.size(), c.entitiesInFile);
    }
}

TEST(Editing, WithNobodyToAskAChangedDrawingClosesUnsaved) {
    QTemporaryDir dir;
    const QString path = write(dir.path(), "a.dxf", editable());
    CadEditorWidget editor;
    DrawingInfo info;
    QString error;
    ASSERT_TRUE(editor.engine().load(path, info, error));
    editor.tabs()->currentView()->editor()->selectAt({50, 0}, 1);
    editor.tabs()->currentView()->deleteSelection();
    // The engine's frame is closed before the tab. With no answerer installed, the tab then closes
    // without saving and the file keeps all five entities.
    editor.engine().frameWindow()->close();
    emit editor.tabs()->tabCloseRequested(0);
    EXPECT_EQ(editor.tabs()->count(), 0);
    EXPECT_EQ(reread(path).blocks()[0].entities.size(), 5);
}

// Quitting closes the engine's frame, which asks about each changed drawing;
// a Cancel refuses the close and keeps every drawing and tool open.
TEST(Editing, QuittingWithChangedDrawingsCanBeCancelled) {
    using B = QMessageBox;
    const struct {
        const char *name;
        QVector<B::StandardButton> answers;
        bool closes;
        int asked;
    } cases[] = {
        {"cancel at the first", {B::Cancel}, false, 1},
        {"discard, then cancel", {B::Discard, B::Cancel}, false, 2},
        {"discard both", {B::Discard, B::Discard}, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        CadEditorWidget editor;
        for (const char *name : {"a.dxf", "b.dxf"}) {
            DrawingInfo info;
            QString error;
            ASSERT_TRUE(editor.engine().load(write(dir.path(), name, editable()), info, error));
            editor.tabs()->currentView()->editor()->selectAt({50, 100}, 1);
            editor.tabs()->currentView()->deleteSelection();
        }
        QWidget *tool = editor.engine().showBatchConversion();
        int asked = 0;
        // asked counts the questions. Once asked runs past the answers given, QVector::value
        // returns a default button.
        Prompt::setAnswerer([&](const QString &, B::StandardButtons) { return c.answers.value(asked++); });
        const bool closed = editor.engine().frameWindow()->close();
        Prompt::setAnswerer(nullptr);
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(asked, c.asked);
        // The batch conversion tool stays up exactly when the frame refuses to close. Either way,
        // both drawings stay open and changed.
        EXPECT_EQ(tool->isVisible(), !c.closes);
        EXPECT_EQ(editor.tabs()->count(), 2);
        EXPECT_TRUE(editor.tabs()->view(0)->isModified());
    }
}

TEST(Editing, TheRibbonButtonsEdit) {
    QTemporaryDir dir;
    CadEditorWidget editor;
    DrawingInfo info;
    QString error;
    ASSERT_TRUE(editor.engine().load(write(dir.path(), "a.dxf", editable()), info, error));
    Ribbon *ribbon = editor.ribbon();
    DrawingView *view = editor.tabs()->currentView();
    const auto entities = [view] { return view->drawing().blocks()[0].entities.size(); };
    // Selects the bottom line. The ribbon actions are looked up by their number, and the message
    // after each check names the action.
    view->editor()->selectAt({50, 0}, 1);
    ribbon->action(32)->trigger();
    EXPECT_EQ(entities(), 4) << "Delete";
    ribbon->action(33)->trigger();
    EXPECT_EQ(entities(), 5) << "Undo";
    ribbon->action(34)->trigger();
    EXPECT_EQ(entities(), 4) << "Redo";
    ribbon->action(13)->trigger();
    EXPECT_TRUE(view->panAction()->isChecked()) << "Pan";
    ribbon->action(30)->trigger();
    EXPECT_FALSE(view->panAction()->isChecked()) << "Select";
    ribbon->action(20)->trigger();
    EXPECT_TRUE(view->layersAction()->isChecked()) << "Layers";
    {
        Chooser chooser(dir.filePath("b.dxf"));
        // a.dxf already has a file, so Save writes it there even though a chooser would answer
        // b.dxf.
        ribbon->action(3)->trigger();
    }
    EXPECT_EQ(reread(dir.filePath("a.dxf")).blocks()[0].entities.size(), 4)
        << "Save writes the drawing's file";
    {
        Chooser chooser(dir.filePath("b.dxf"));
        ribbon->action(4)->trigger();
    }
    EXPECT_EQ(view->file(), dir.filePath("b.dxf")) << "Save As";
    ribbon->action(5)->trigger();
    EXPECT_EQ(qobject_cast<ToolFrame *>(editor.engine().frameWindow())->batchPrinting()->inputCount(), 1)
        << "Print";
    // New opens a second tab, and saving that tab asks for a name, given here as new.dxf.
    ribbon->action(1)->trigger();
    ASSERT_EQ(editor.tabs()->count(), 2) << "New";
    {
        Chooser chooser(dir.filePath("new.dxf"));
        EXPECT_TRUE(editor.tabs()->currentView()->save()) << "a new drawing is saved under a name asked for";
    }
    EXPECT_TRUE(reread(dir.filePath("new.dxf")).blocks()[0].entities.isEmpty());
}
