#pragma once

#include <string>
#include <string_view>

namespace cadengine {

// One group code and its value as stored: UTF-8 text, whatever the file's encoding was.
struct DxfGroup {
    int code = 0;
    std::string value;

    bool operator==(const DxfGroup &other) const { return code == other.code && value == other.value; }
    bool operator!=(const DxfGroup &other) const { return !(*this == other); }
};

// A group whose value points into the document's storage; valid while the document is unchanged.
struct DxfGroupView {
    int code = 0;
    std::string_view value;
};

} // namespace cadengine
