#pragma once

#include "documentrecord.h"
#include "tagarena.h"

#include <string>
#include <vector>

namespace cadengine {

// What one tokenizer run made of a stretch of a file.
struct TokenizedPart {
    TagArena arena;
    std::vector<DocumentRecord> records;
    size_t lines = 0; // lines consumed (text) or bytes (binary)
    bool ok = true;
    std::string error;
    size_t errorLine = 0;    // 1-based within the part
    bool endedOnCode = true; // the stretch ended between two groups
    bool sawEof = false;
};

} // namespace cadengine
