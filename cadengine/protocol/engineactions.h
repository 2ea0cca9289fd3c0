#pragma once

#include "protocol/drawinginfo.h"
#include "protocol/menubutton.h"

#include <QList>
#include <QStringList>

class QColor;

namespace cadengine {

// What requests and command lines can make the engine do. The control
// implements it with widgets; tests implement it with a recording fake.
class EngineActions {
public:
    virtual ~EngineActions() = default;

    // Opens the drawing (or makes it current when it is open already).
    virtual bool load(const QString &path, DrawingInfo &info, QString &error) = 0;
    virtual QList<DrawingInfo> drawings() const = 0;

    virtual void subscribe(const QString &event, bool enabled) = 0;
    // Returns the new button's handle.
    virtual QString addButton(const MenuButton &button) = 0;

    virtual void setLanguage(const QString &name) = 0;
    virtual void showCommandLine(bool visible) = 0;
    virtual void setBackground(const QColor &color) = 0;
    virtual void setShxFolder(const QString &folder) = 0;

    // The drawings the user picks in the open dialog; empty when cancelled.
    virtual QStringList chooseDrawings() = 0;

    // One line in the command-line panel.
    virtual void report(const QString &line) = 0;
};

} // namespace cadengine
