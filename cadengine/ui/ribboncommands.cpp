#include "ui/ribboncommands.h"

#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"

namespace cadengine {

namespace {

// Runs the line as if typed, so the panel shows what the button did.
std::function<void()> line(CadEditorWidget &editor, const QString &text) {
    return [&editor, text] { editor.runCommand(text); };
}

// View methods are looked up by name, so a button lights up as soon as the
// drawing view offers the slot, without a change here.
std::function<bool()> viewHas(CadEditorWidget &editor, const char *slot) {
    return [&editor, slot] {
        const QWidget *view = editor.tabs()->currentWidget();
        const QByteArray signature = QByteArray(slot) + "()";
        return view && view->metaObject()->indexOfMethod(signature.constData()) >= 0;
    };
}

std::function<void()> viewCall(CadEditorWidget &editor, const char *slot) {
    return [&editor, slot] {
        if (QWidget *view = editor.tabs()->currentWidget())
            QMetaObject::invokeMethod(view, slot);
    };
}

std::function<bool()> hasDrawing(CadEditorWidget &editor) {
    return [&editor] { return editor.tabs()->count() > 0; };
}

// The same as the tab's own close button.
std::function<void()> closeDrawing(CadEditorWidget &editor) {
    return [&editor] {
        DrawingTabs *tabs = editor.tabs();
        if (tabs->currentIndex() >= 0)
            emit tabs->tabCloseRequested(tabs->currentIndex());
    };
}

std::function<void()> toggleCommandLine(CadEditorWidget &editor) {
    return [&editor] { editor.showCommandLine(!editor.commandLine()->isVisibleTo(&editor)); };
}

std::function<void()> toggleBackground(CadEditorWidget &editor) {
    return [&editor] {
        const bool dark = editor.background().lightness() < 128;
        editor.runCommand(dark ? QStringLiteral("BackgroundColor 255 255 255")
                               : QStringLiteral("BackgroundColor 0 0 0"));
    };
}

} // namespace

QVector<RibbonCommand> RibbonCommands::table(CadEditorWidget &editor) {
    CadEditorWidget &e = editor;
    return {
        {1, QStringLiteral("New"), [&e] { e.newDrawing(); }, nullptr},
        {2, QStringLiteral("Open"), line(e, QStringLiteral("Open")), nullptr},
        {3, QStringLiteral("Save"), viewCall(e, "save"), viewHas(e, "save")},
        {4, QStringLiteral("Save As"), viewCall(e, "saveAs"), viewHas(e, "saveAs")},
        {5, QStringLiteral("Print"), [&e] { e.printCurrent(); }, hasDrawing(e)},
        {6, QStringLiteral("Close Drawing"), closeDrawing(e), hasDrawing(e)},
        {10, QStringLiteral("Zoom Extents"), viewCall(e, "zoomExtents"), viewHas(e, "zoomExtents")},
        {11, QStringLiteral("Zoom In"), viewCall(e, "zoomIn"), viewHas(e, "zoomIn")},
        {12, QStringLiteral("Zoom Out"), viewCall(e, "zoomOut"), viewHas(e, "zoomOut")},
        {13, QStringLiteral("Pan"), viewCall(e, "togglePanMode"), viewHas(e, "togglePanMode")},
        {14, QStringLiteral("Zoom Window"), nullptr, nullptr},
        {20, QStringLiteral("Layers"), viewCall(e, "toggleLayers"), viewHas(e, "toggleLayers")},
        {21, QStringLiteral("Command Line"), toggleCommandLine(e), nullptr},
        {22, QStringLiteral("Background"), toggleBackground(e), nullptr},
        {30, QStringLiteral("Select"), viewCall(e, "selectMode"), viewHas(e, "selectMode")},
        {32, QStringLiteral("Delete"), viewCall(e, "deleteSelection"), viewHas(e, "deleteSelection")},
        {33, QStringLiteral("Undo"), viewCall(e, "undo"), viewHas(e, "undo")},
        {34, QStringLiteral("Redo"), viewCall(e, "redo"), viewHas(e, "redo")},
        {35, QStringLiteral("Copy"), nullptr, nullptr},
        {36, QStringLiteral("Paste"), nullptr, nullptr},
        {37, QStringLiteral("Line"), nullptr, nullptr},
        {38, QStringLiteral("Circle"), nullptr, nullptr},
        {39, QStringLiteral("Arc"), nullptr, nullptr},
        {40, QStringLiteral("Batch Convert"), line(e, QStringLiteral("Batch")), nullptr},
        {41, QStringLiteral("Batch Print"), line(e, QStringLiteral("BatchPrint")), nullptr},
        {42, QStringLiteral("Page to CAD"), line(e, QStringLiteral("PagetoCAD")), nullptr},
        {50, QStringLiteral("Measure"), nullptr, nullptr},
        {51, QStringLiteral("3D Orbit"), nullptr, nullptr},
        {52, QStringLiteral("Visual Styles"), nullptr, nullptr},
        {53, QStringLiteral("Sections"), nullptr, nullptr},
        {60, QStringLiteral("Blocks"), nullptr, nullptr},
        {61, QStringLiteral("Text Styles"), nullptr, nullptr},
        {62, QStringLiteral("Dimensions"), nullptr, nullptr},
        {63, QStringLiteral("References"), nullptr, nullptr},
        {64, QStringLiteral("Raster"), nullptr, nullptr},
    };
}

} // namespace cadengine
