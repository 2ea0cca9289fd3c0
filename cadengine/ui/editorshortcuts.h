#pragma once

class QKeySequence;

namespace cadengine {

class CadEditorWidget;

// The keys a CAD user expects anywhere in the control: open, save, save as,
// print, undo, redo, select all, close, the next and previous drawing, and
// Esc to give up what is under way.
class EditorShortcuts {
public:
    static void install(CadEditorWidget &editor);
    // The keys of a ribbon button, for its tool tip; empty when it has none.
    static QKeySequence keysFor(int href);
};

} // namespace cadengine
