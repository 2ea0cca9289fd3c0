/*
 * Appends byte runs to a list of fixed heap blocks and returns a block number and offset for each.
 * at turns a Place back into a pointer, and absorb moves another arena's blocks in behind these.
 */
#include "tagarena.h"

#include <algorithm>
#include <cstring>

namespace cadengine {

TagArena::Place TagArena::store(std::string_view bytes) {
    // A run is never split across blocks; the unused tail of the previous block stays empty for
    // good.
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < bytes.size()) {
        // A record larger than a block gets a block of its own.
        Block block;
        // A 3 MiB record gets a block of exactly 3 MiB.
        block.capacity = std::max(blockSize, bytes.size());
        block.data.reset(new char[block.capacity]);
        m_blocks.push_back(std::move(block));
    }
    Block &block = m_blocks.back();
    const Place place{static_cast<uint32_t>(m_blocks.size() - 1), static_cast<uint32_t>(block.used)};
    if (!bytes.empty())
        std::memcpy(block.data.get() + block.used, bytes.data(), bytes.size());
    block.used += bytes.size();
    return place;
}

size_t TagArena::bytesHeld() const {
    size_t total = 0;
    // Counts full capacities, unused tails included, not the bytes stored.
    for (const Block &block : m_blocks)
        total += block.capacity;
    return total;
}

uint32_t TagArena::absorb(TagArena &&other) {
    const auto first = blockCount();
    for (Block &block : other.m_blocks)
        m_blocks.push_back(std::move(block));
    other.m_blocks.clear();
    // Places from the other arena need this number added to their block.
    return first;
}

} // namespace cadengine
