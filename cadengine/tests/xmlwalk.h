#pragma once

#include <QString>
#include <memory>
#include <tinyxml2.h>

// Reads documents the way the host does: by element position only.
namespace xmlwalk {

inline std::unique_ptr<tinyxml2::XMLDocument> parse(const QString &text) {
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    const QByteArray utf8 = text.toUtf8();
    if (document->Parse(utf8.constData(), size_t(utf8.size())) != tinyxml2::XML_SUCCESS)
        return nullptr;
    return document;
}

// The element `levels` first-child steps below the root (0 = the root).
inline const tinyxml2::XMLElement *descend(const tinyxml2::XMLDocument &document, int levels) {
    const tinyxml2::XMLElement *element = document.RootElement();
    for (int i = 0; i < levels && element; ++i)
        element = element->FirstChildElement();
    return element;
}

inline QString attribute(const tinyxml2::XMLElement *element, const char *name) {
    return element ? QString::fromUtf8(element->Attribute(name)) : QString();
}

} // namespace xmlwalk
