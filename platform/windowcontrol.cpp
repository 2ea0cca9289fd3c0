/*
 * Thin wrappers over Qt calls that close top-level widgets or find them.
 */
#include "windowcontrol.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

void WindowControl::postClose(QWidget *window) {
    // A queued call of the close slot, which runs when the event loop next handles events.
    QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
}

QWidget *WindowControl::findTopLevel(const QString &windowClass, const QString &title) {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A widget without the property yields an empty string, so an empty windowClass matches
        // such widgets. The first match in topLevelWidgets order wins.
        if (widget->property("windowClassName").toString() == windowClass && widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

bool WindowControl::closeNow(QWidget *window) {
    return window->close();
}
