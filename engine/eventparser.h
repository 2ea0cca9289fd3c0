#pragma once

#include <QString>
#include <optional>
#include <string>

// Reads the engine's event documents by position: root, its first child,
// the event element (attribute "Instruction") and, for a button click, the
// event element's first child ("caption", "handle").
class EventParser {
public:
    // The caption of a real ribbon-button click (UTF-8), nothing for any
    // other event or for text that is not such a document.
    static std::optional<std::string> menuButtonCaption(const QString &eventXml);
};
