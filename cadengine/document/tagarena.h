#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace cadengine {

// Where the encoded records live: fixed blocks that never move, so that a
// view into one stays valid while more is appended, and no growth doubles
// the memory.
class TagArena {
public:
    struct Place {
        uint32_t block = 0;
        uint32_t offset = 0;
    };

    Place store(std::string_view bytes);
    const char *at(Place place) const { return m_blocks[place.block].data.get() + place.offset; }
    uint32_t blockCount() const { return static_cast<uint32_t>(m_blocks.size()); }
    size_t bytesHeld() const;

    // Moves the other arena's blocks behind this one's; returns the number its first block now has.
    uint32_t absorb(TagArena &&other);

private:
    struct Block {
        std::unique_ptr<char[]> data;
        size_t used = 0;
        size_t capacity = 0;
    };
    static constexpr size_t blockSize = size_t(1) << 20;
    std::vector<Block> m_blocks;
};

} // namespace cadengine
