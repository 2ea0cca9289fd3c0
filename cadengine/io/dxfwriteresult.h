#pragma once

#include <string>
#include <vector>

namespace cadengine {

// How saving went: on failure `error` says why and the target file is as it
// was; `conversions` lists what the target version could not hold as it was.
struct DxfWriteResult {
    bool ok = false;
    std::string error;
    std::vector<std::string> conversions;
};

} // namespace cadengine
