#pragma once

#include "protocol/xmlnode.h"

#include <QStringList>
#include <optional>

namespace cadengine {

// The events a host may subscribe to, and the document that carries one:
// root, <Event>, <Process Instruction="NAME">, then the optional detail
// element (for a button click the button with its caption and handle).
class EngineEvent {
public:
    static constexpr const char *MenuButtonClick = "OnMenuButtonClick";
    static constexpr const char *MenuContextClick = "OnMenuContextClick";
    static constexpr const char *LayoutBeforeChange = "OnLayoutBeforeChange";

    static const QStringList &names();
    static bool isKnown(const QString &name);

    static QString document(const QString &name, const std::optional<XmlNode> &detail = std::nullopt);
};

} // namespace cadengine
