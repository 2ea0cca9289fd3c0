/*
 * Fakes loading: only paths in openable succeed, and loading an open path again returns its
 * existing entry. A new entry takes the next index and a guid string built from it, and buttons
 * get handles numbered by their count.
 */
#include "fakeengineactions.h"

bool FakeEngineActions::load(const QString &path, cadengine::DrawingInfo &info, QString &error) {
    if (!openable.contains(path)) {
        error = QStringLiteral("cannot open ") + path;
        return false;
    }
    for (const cadengine::DrawingInfo &drawing : open) {
        if (drawing.file == path) {
            info = drawing;
            return true;
        }
    }
    // The first drawing gets index 0 and {guid-0}, the second index 1.
    info = cadengine::DrawingInfo{path, open.size(), QStringLiteral("{guid-%1}").arg(open.size())};
    open << info;
    return true;
}

void FakeEngineActions::subscribe(const QString &event, bool enabled) {
    if (enabled)
        subscribed.insert(event);
    else
        subscribed.remove(event);
}

QString FakeEngineActions::addButton(const cadengine::MenuButton &button) {
    buttons << button;
    return QStringLiteral("0x%1").arg(buttons.size());
}
