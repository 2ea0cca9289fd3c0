#pragma once

#include <optional>
#include <string>
#include <vector>

// Reads the engine's reply to <getdrawingslist/> by position: root, its
// first child, that one's first child, that one's first child (the list),
// and the "file" of each child of the list.
class DrawingListParser {
public:
    // The listed paths in document order (UTF-8; a drawing without "file"
    // gives an empty path), nothing when the reply is not such a document.
    static std::optional<std::vector<std::string>> files(const std::string &replyUtf8);
};
