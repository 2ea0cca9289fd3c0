/*
 * Parses an engine reply and walks every element depth first, siblings in the loop and children by
 * recursion. It collects the message of each "error" element at any depth, in document order. A
 * reply that does not parse gives an empty list.
 */
#include "replyerrors.h"

#include <QString>
#include <tinyxml2.h>

using tinyxml2::XMLElement;

namespace {
void collect(const XMLElement *element, QStringList &out) {
    for (; element; element = element->NextSiblingElement()) {
        if (std::string(element->Name()) == "error")
            out << QString::fromUtf8(element->Attribute("message"));
        collect(element->FirstChildElement(), out);
    }
}
} // namespace

QStringList ReplyErrors::messages(const std::wstring &reply) {
    const QByteArray utf8 = QString::fromStdWString(reply).toUtf8();
    tinyxml2::XMLDocument document;
    if (document.Parse(utf8.constData(), size_t(utf8.size())) != tinyxml2::XML_SUCCESS)
        return {};
    QStringList out;
    collect(document.FirstChildElement(), out);
    return out;
}
