#pragma once

#include "tagarena.h"

#include <cstdint>

namespace cadengine {

// One record: a group 0 and the groups up to the next one, as the file held them.
struct DocumentRecord {
    enum Flag : uint16_t { Changed = 1, Added = 2, Removed = 4 };

    TagArena::Place place;
    uint32_t size = 0; // encoded bytes
    uint16_t type = 0; // NamePool number of the group 0 value, or unknownType
    uint16_t flags = 0;
    uint64_t handle = 0; // group 5 (105 for DIMSTYLE), 0 when it has none

    static constexpr uint16_t unknownType = 0xffff;
};

} // namespace cadengine
