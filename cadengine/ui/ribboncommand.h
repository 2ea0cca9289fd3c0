#pragma once

#include <QString>
#include <functional>

namespace cadengine {

// One of the engine's ribbon commands, named by its Href in Interface.xml.
// Without `run` it is not there yet: shown greyed, "not available yet".
struct RibbonCommand {
    int href = 0;
    QString name; // shown when the language file has no caption for it
    std::function<void()> run;
    std::function<bool()> enabled; // none: enabled whenever it can run

    bool isAvailable() const { return bool(run); }
    bool isEnabled() const { return run && (!enabled || enabled()); }
};

} // namespace cadengine
