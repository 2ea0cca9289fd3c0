#pragma once

class QString;
class QWidget;

// Window-system requests the main window makes of itself and of the
// engine's floating windows.
class WindowControl {
public:
    // Asks the window to close later, from the event queue, not inside the
    // caller's stack.
    static void postClose(QWidget *window);

    // A top-level window of this process whose window class (the dynamic
    // property "windowClassName") and title are exactly these, or nullptr.
    static QWidget *findTopLevel(const QString &windowClass, const QString &title);

    // Closes the window now and returns when its close has run: false when
    // the window refused to close (it ignored its close event).
    static bool closeNow(QWidget *window);
};
