#pragma once

#include <string>
#include <vector>

namespace cadengine {

// How reading a DXF file went. On failure, `error` says why in words meant
// for a person and `line` where reading stopped (the byte offset in a binary file).
struct DxfReadResult {
    bool ok = false;
    std::string error;
    size_t line = 0;
    bool binary = false;
    // Read, but worth telling: a missing end marker, for one.
    std::vector<std::string> warnings;
};

} // namespace cadengine
