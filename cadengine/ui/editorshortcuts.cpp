/*
 * Keeps one table of key sequences, each with the number of the ribbon button doing the same (0
 * for none) and an action on a CadEditorWidget. install turns each entry into a QShortcut on the
 * editor that runs the action when activated. keysFor searches the same table by button number,
 * for tool tips. View actions go to the editor's current DrawingView and do nothing when there is
 * none.
 */
#include "ui/editorshortcuts.h"

#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <functional>

namespace cadengine {

namespace {

struct Binding {
    QKeySequence keys;
    int href; // the ribbon button doing the same, 0 for none
    std::function<void(CadEditorWidget &)> run;
};

// Wraps a DrawingView member so it runs on the current view, if any.
std::function<void(CadEditorWidget &)> onView(void (DrawingView::*slot)()) {
    return [slot](CadEditorWidget &editor) {
        if (DrawingView *view = editor.tabs()->currentView())
            (view->*slot)();
    };
}

// Same as onView for members returning bool; the result is dropped.
std::function<void(CadEditorWidget &)> onViewChecked(bool (DrawingView::*slot)()) {
    return [slot](CadEditorWidget &editor) {
        if (DrawingView *view = editor.tabs()->currentView())
            (view->*slot)();
    };
}

void stepDrawing(CadEditorWidget &editor, int step) {
    DrawingTabs *tabs = editor.tabs();
    // Adding count keeps the index non-negative. With 3 drawings at index 0, a step of −1 gives
    // (0−1+3)%3 = 2, the last one. One drawing does nothing.
    if (tabs->count() > 1)
        tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
}

void cancel(CadEditorWidget &editor) {
    // Esc clears any typed command text as well as cancelling the view's operation.
    editor.commandLine()->input()->clear();
    if (DrawingView *view = editor.tabs()->currentView())
        view->cancel();
}

const QVector<Binding> &bindings() {
    // Built once on first use. Several keys may share an action: Ctrl+Y and Ctrl+Shift+Z both
    // redo, but only Ctrl+Y carries the ribbon number.
    static const QVector<Binding> all = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), 2,
         [](CadEditorWidget &e) { e.engine().runCommand(QStringLiteral("Open")); }},
        {QKeySequence(Qt::CTRL | Qt::Key_S), 3, onViewChecked(&DrawingView::save)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 4, onViewChecked(&DrawingView::saveAs)},
        {QKeySequence(Qt::CTRL | Qt::Key_P), 5, [](CadEditorWidget &e) { e.engine().printCurrent(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 33, onView(&DrawingView::undo)},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), 34, onView(&DrawingView::redo)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 0, onView(&DrawingView::redo)},
        {QKeySequence(Qt::CTRL | Qt::Key_A), 0, onView(&DrawingView::selectAll)},
        {QKeySequence(Qt::CTRL | Qt::Key_W), 6, [](CadEditorWidget &e) { e.engine().closeCurrent(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 0, [](CadEditorWidget &e) { stepDrawing(e, 1); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), 0,
         [](CadEditorWidget &e) { stepDrawing(e, -1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Backtab), 0, [](CadEditorWidget &e) { stepDrawing(e, -1); }},
        {QKeySequence(Qt::Key_Escape), 0, cancel},
    };
    return all;
}

} // namespace

void EditorShortcuts::install(CadEditorWidget &editor) {
    for (const Binding &binding : bindings()) {
        auto *shortcut = new QShortcut(binding.keys, &editor);
        // The keys work only while focus is inside this editor, so other editors in the same
        // window keep their own.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The action is copied into the connection, while the editor is captured by reference. The
        // shortcut is the editor's child and goes with it.
        const auto run = binding.run;
        QObject::connect(shortcut, &QShortcut::activated, &editor, [&editor, run] { run(editor); });
    }
}

QKeySequence EditorShortcuts::keysFor(int href) {
    for (const Binding &binding : bindings()) {
        // Returns the first match, so an action bound to several keys reports the key listed
        // first.
        if (binding.href != 0 && binding.href == href)
            return binding.keys;
    }
    return QKeySequence();
}

} // namespace cadengine
