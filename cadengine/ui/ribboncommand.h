#pragma once

#include <QString>
#include <functional>

namespace cadengine {

// One of the engine's ribbon commands, named by its Href in Interface.xml.
// Without `run` it is not there yet: shown greyed, "not available yet".
struct RibbonCommand {
    int href = 0;
    QString name; // shown when the language file has no caption for it
    QString icon; // data/icons/ICON.svg in the resources
    std::function<void()> run;
    std::function<bool()> enabled; // none: enabled whenever it can run

    bool isAvailable() const { return bool(run); }
    bool isEnabled() const { return run && (!enabled || enabled()); }
    // The icon's resource path; a plain sheet for a command without its own.
    static QString iconPath(const QString &icon) {
        return QStringLiteral(":/cadengine/icons/%1.svg")
            .arg(icon.isEmpty() ? QStringLiteral("drawing") : icon);
    }
};

} // namespace cadengine
