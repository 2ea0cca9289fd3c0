#pragma once

#include <QString>

namespace cadengine {

// What one line of the command language came to.
struct CommandOutcome {
    bool ok = true;
    QString message;
    bool answerUsed = false; // the command took the answer word that followed it
};

} // namespace cadengine
