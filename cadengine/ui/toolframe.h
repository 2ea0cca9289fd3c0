#pragma once

#include <QWidget>
#include <functional>

namespace cadengine {

class BatchConvertWindow;
class BatchPrintWindow;
struct BatchSource;

// The engine's hidden top-level frame (window class "TFrameWindow", no
// title) that owns its floating tool windows. The application closes it on
// its way out: closing it runs the engine's last questions, then closes
// every tool window, which cancels and waits for their work. When the user
// cancels one of those questions the frame refuses the close (close()
// answers false), so the application can stay open. It is never shown
// itself and can be closed any number of times.
class ToolFrame : public QWidget {
    Q_OBJECT
public:
    ToolFrame();

    BatchConvertWindow *batchConversion();
    BatchPrintWindow *batchPrinting();
    // Shows the tool window, brought to the front.
    static void present(QWidget *window);
    // The frame's tool windows, open or not.
    QList<QWidget *> toolWindows() const;
    // Runs first when the frame is closed (the engine asks about unsaved
    // drawings); false keeps the frame and its tools open.
    void setBeforeClose(std::function<bool()> step) { m_beforeClose = std::move(step); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    template <typename Window> Window *tool();

    std::function<bool()> m_beforeClose;
};

} // namespace cadengine
