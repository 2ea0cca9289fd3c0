/*
 * Keeps the batch tool windows as direct children of a hidden frame. tool<Window>() returns the
 * existing child of that type or creates one, so repeated calls return the same window. Closing
 * the frame first asks m_beforeClose, and only when it agrees closes every child window and
 * accepts the close.
 */
#include "ui/toolframe.h"

#include "protocol/enginelog.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprintwindow.h"

#include <QCloseEvent>
#include <QVariant>

namespace cadengine {

ToolFrame::ToolFrame() : QWidget(nullptr, Qt::Window) {
    setProperty("windowClassName", QStringLiteral("TFrameWindow"));
    setWindowTitle(QString());
    // The frame is not counted among the windows whose closing can quit the application.
    setAttribute(Qt::WA_QuitOnClose, false);
}

template <typename Window> Window *ToolFrame::tool() {
    if (Window *existing = findChild<Window *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Window(this);
}

BatchConvertWindow *ToolFrame::batchConversion() {
    return tool<BatchConvertWindow>();
}

BatchPrintWindow *ToolFrame::batchPrinting() {
    return tool<BatchPrintWindow>();
}

void ToolFrame::present(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}

QList<QWidget *> ToolFrame::toolWindows() const {
    QList<QWidget *> windows;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            windows << child;
    }
    return windows;
}

void ToolFrame::closeEvent(QCloseEvent *event) {
    // An unset callback lets the close go ahead. One that answers false ignores the event, so
    // close() reports false and no tool window is closed.
    if (m_beforeClose && !m_beforeClose()) {
        event->ignore();
        return;
    }
    for (QWidget *window : toolWindows())
        window->close();
    event->accept();
    // While tracing, the order of shutdown steps is worth seeing.
    if (qEnvironmentVariableIsSet("CADENGINE_TRACE"))
        EngineLog::write(QStringLiteral("tool frame closed"));
}

} // namespace cadengine
