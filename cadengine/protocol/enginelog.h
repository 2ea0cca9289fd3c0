#pragma once

#include <QString>

namespace cadengine {

// The engine's one way to write a log record: a line "cadengine: TEXT" on
// standard error, whole, where the host's console and process tests see it.
// What the user must see goes to the command-line panel instead.
class EngineLog {
public:
    static void write(const QString &record);
};

} // namespace cadengine
