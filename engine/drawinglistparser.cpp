/*
 * Walks a UTF-8 engine reply by position only, from the root down first children to the fourth
 * element, and returns the "file" attribute of each child of that element. A parse failure or a
 * shorter chain gives nothing.
 */
#include "drawinglistparser.h"

#include <tinyxml2.h>

using tinyxml2::XMLElement;

std::optional<std::vector<std::string>> DrawingListParser::files(const std::string &replyUtf8) {
    tinyxml2::XMLDocument document;
    if (document.Parse(replyUtf8.data(), replyUtf8.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const XMLElement *list = document.FirstChildElement();
    for (int level = 2; level <= 4 && list; ++level)
        list = list->FirstChildElement();
    if (!list)
        return std::nullopt;
    std::vector<std::string> paths;
    for (const XMLElement *drawing = list->FirstChildElement(); drawing;
         drawing = drawing->NextSiblingElement()) {
        const char *file = drawing->Attribute("file");
        paths.emplace_back(file ? file : "");
    }
    return paths;
}
