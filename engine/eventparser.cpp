/*
 * Reads one event document by position. The third element down the chain of first children must
 * have Instruction exactly "OnMenuButtonClick", letter case included, and its first child must
 * carry a non-empty caption and handle. Element names are never checked.
 */
#include "eventparser.h"

#include <tinyxml2.h>

using tinyxml2::XMLElement;

// A missing attribute reads as empty, so the checks below treat missing and empty alike.
static std::string attribute(const XMLElement *element, const char *name) {
    const char *value = element->Attribute(name);
    return value ? value : "";
}

std::optional<std::string> EventParser::menuButtonCaption(const QString &eventXml) {
    tinyxml2::XMLDocument document;
    const QByteArray utf8 = eventXml.toUtf8();
    if (document.Parse(utf8.constData(), static_cast<size_t>(utf8.size())) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const XMLElement *root = document.FirstChildElement();
    const XMLElement *second = root ? root->FirstChildElement() : nullptr;
    const XMLElement *event = second ? second->FirstChildElement() : nullptr;
    if (!event || attribute(event, "Instruction") != "OnMenuButtonClick")
        return std::nullopt;
    const XMLElement *button = event->FirstChildElement();
    if (!button)
        return std::nullopt;
    const std::string caption = attribute(button, "caption");
    if (caption.empty() || attribute(button, "handle").empty())
        return std::nullopt;
    return caption;
}
