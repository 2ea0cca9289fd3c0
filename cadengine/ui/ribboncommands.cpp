/*
 * Builds the table binding each ribbon Href to a run function and an enabled check for one editor.
 * Commands either type a line into the editor's command line, call a slot found by name on the
 * current tab's view, or act on the editor directly. Entries without a run function are listed but
 * not available; entries without an enabled check are enabled whenever they can run. Every
 * function holds the editor by reference, so the editor must outlive the table.
 */
#include "ui/ribboncommands.h"

#include "ui/cadeditor.h"
#include "ui/drawingtabs.h"

namespace cadengine {

namespace {

// Runs the line as if typed, so the panel shows what the button did.
std::function<void()> line(CadEditor &editor, const QString &text) {
    // The text is copied into the closure, so the caller's string may go away.
    return [&editor, text] { editor.runCommand(text); };
}

// View methods are looked up by name, so a button lights up as soon as the
// drawing view offers the slot, without a change here.
std::function<bool()> viewHas(CadEditor &editor, const char *slot) {
    // Evaluated at each refresh against whichever tab is current then; with no tab the command is
    // disabled.
    return [&editor, slot] {
        const QWidget *view = editor.tabs()->currentWidget();
        // Appending "()" gives the signature indexOfMethod expects, e.g. "zoomIn" becomes
        // "zoomIn()", so only slots taking no arguments match.
        const QByteArray signature = QByteArray(slot) + "()";
        return view && view->metaObject()->indexOfMethod(signature.constData()) >= 0;
    };
}

std::function<void()> viewCall(CadEditor &editor, const char *slot) {
    return [&editor, slot] {
        // Invokes the slot by name on the current view; the enabled check has already confirmed
        // that view offers it.
        if (QWidget *view = editor.tabs()->currentWidget())
            QMetaObject::invokeMethod(view, slot);
    };
}

std::function<bool()> hasDrawing(CadEditor &editor) {
    // Enabled whenever at least one drawing tab is open.
    return [&editor] { return editor.tabs()->count() > 0; };
}

// The same as the tab's own close button.
std::function<void()> closeDrawing(CadEditor &editor) {
    return [&editor] {
        DrawingTabs *tabs = editor.tabs();
        // Emitting the tab widget's close request hands the current tab to whatever handles the
        // close button; with no current tab nothing happens.
        if (tabs->currentIndex() >= 0)
            emit tabs->tabCloseRequested(tabs->currentIndex());
    };
}

std::function<void()> toggleCommandLine(CadEditor &editor) {
    return [&editor] { editor.showCommandLine(!editor.isCommandLineShown()); };
}

std::function<void()> toggleBackground(CadEditor &editor) {
    return [&editor] {
        // Lightness runs from 0 to 255 and below 128 counts as dark, so a black background (0)
        // switches to white and a white one (255) to black, through the command line.
        const bool dark = editor.background().lightness() < 128;
        editor.runCommand(dark ? QStringLiteral("BackgroundColor 255 255 255")
                               : QStringLiteral("BackgroundColor 0 0 0"));
    };
}

} // namespace

// Href numbers must match those in the interface layout; a layout Href missing here gets a
// disabled action and, unless the language file names it, the unknown caption.
QVector<RibbonCommand> RibbonCommands::table(CadEditor &editor) {
    CadEditor &e = editor;
    // Each row is Href, fallback name, icon name, run, enabled check; the icon name resolves
    // through RibbonCommand::iconPath.
    return {
        {1, QStringLiteral("New"), QStringLiteral("new"), [&e] { e.newDrawing(); }, nullptr},
        {2, QStringLiteral("Open"), QStringLiteral("open"), line(e, QStringLiteral("Open")), nullptr},
        {3, QStringLiteral("Save"), QStringLiteral("save"), viewCall(e, "save"), viewHas(e, "save")},
        {4, QStringLiteral("Save As"), QStringLiteral("saveas"), viewCall(e, "saveAs"), viewHas(e, "saveAs")},
        {5, QStringLiteral("Print"), QStringLiteral("print"), [&e] { e.printCurrent(); }, hasDrawing(e)},
        {6, QStringLiteral("Close Drawing"), QStringLiteral("close"), closeDrawing(e), hasDrawing(e)},
        {10, QStringLiteral("Zoom Extents"), QStringLiteral("zoomextents"), viewCall(e, "zoomExtents"),
         viewHas(e, "zoomExtents")},
        {11, QStringLiteral("Zoom In"), QStringLiteral("zoomin"), viewCall(e, "zoomIn"),
         viewHas(e, "zoomIn")},
        {12, QStringLiteral("Zoom Out"), QStringLiteral("zoomout"), viewCall(e, "zoomOut"),
         viewHas(e, "zoomOut")},
        {13, QStringLiteral("Pan"), QStringLiteral("pan"), viewCall(e, "togglePanMode"),
         viewHas(e, "togglePanMode")},
        {14, QStringLiteral("Zoom Window"), QStringLiteral("zoomwindow"), nullptr, nullptr},
        {20, QStringLiteral("Layers"), QStringLiteral("layers"), viewCall(e, "toggleLayers"),
         viewHas(e, "toggleLayers")},
        {21, QStringLiteral("Command Line"), QStringLiteral("commandline"), toggleCommandLine(e), nullptr},
        {22, QStringLiteral("Background"), QStringLiteral("background"), toggleBackground(e), nullptr},
        {30, QStringLiteral("Select"), QStringLiteral("select"), viewCall(e, "selectMode"),
         viewHas(e, "selectMode")},
        {32, QStringLiteral("Delete"), QStringLiteral("delete"), viewCall(e, "deleteSelection"),
         viewHas(e, "deleteSelection")},
        {33, QStringLiteral("Undo"), QStringLiteral("undo"), viewCall(e, "undo"), viewHas(e, "undo")},
        {34, QStringLiteral("Redo"), QStringLiteral("redo"), viewCall(e, "redo"), viewHas(e, "redo")},
        {35, QStringLiteral("Copy"), QStringLiteral("copy"), nullptr, nullptr},
        {36, QStringLiteral("Paste"), QStringLiteral("paste"), nullptr, nullptr},
        {37, QStringLiteral("Line"), QStringLiteral("line"), nullptr, nullptr},
        {38, QStringLiteral("Circle"), QStringLiteral("circle"), nullptr, nullptr},
        {39, QStringLiteral("Arc"), QStringLiteral("arc"), nullptr, nullptr},
        {40, QStringLiteral("Batch Convert"), QStringLiteral("batchconvert"),
         line(e, QStringLiteral("Batch")), nullptr},
        {41, QStringLiteral("Batch Print"), QStringLiteral("batchprint"),
         line(e, QStringLiteral("BatchPrint")), nullptr},
        {42, QStringLiteral("Page to CAD"), QStringLiteral("pagetocad"), line(e, QStringLiteral("PagetoCAD")),
         nullptr},
        {50, QStringLiteral("Measure"), QStringLiteral("measure"), nullptr, nullptr},
        {51, QStringLiteral("3D Orbit"), QStringLiteral("orbit"), nullptr, nullptr},
        {52, QStringLiteral("Visual Styles"), QStringLiteral("visualstyles"), nullptr, nullptr},
        {53, QStringLiteral("Sections"), QStringLiteral("sections"), nullptr, nullptr},
        {60, QStringLiteral("Blocks"), QStringLiteral("blocks"), nullptr, nullptr},
        {61, QStringLiteral("Text Styles"), QStringLiteral("textstyles"), nullptr, nullptr},
        {62, QStringLiteral("Dimensions"), QStringLiteral("dimensions"), nullptr, nullptr},
        {63, QStringLiteral("References"), QStringLiteral("references"), nullptr, nullptr},
        {64, QStringLiteral("Raster"), QStringLiteral("raster"), nullptr, nullptr},
    };
}

} // namespace cadengine
