#pragma once

#include <cstdint>
#include <string_view>

namespace cadengine {

// The names that recur in almost every record (object types, subclass
// markers, application names). Stored values refer to them by number, which
// keeps a million entities small. The table is fixed, so threads share it
// without locks.
class NamePool {
public:
    static constexpr uint32_t none = UINT32_MAX;

    // The number of a known name, or none.
    static uint32_t find(std::string_view name);
    static std::string_view name(uint32_t id);
    static uint32_t size();
    // Whether values of this group code are worth looking up.
    static bool pooledCode(int code) {
        return code == 0 || code == 100 || code == 1001 || code == 102 || code == 8;
    }
};

} // namespace cadengine
