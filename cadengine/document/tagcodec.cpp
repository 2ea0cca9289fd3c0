/*
 * Encodes DXF groups into a compact byte form and reads them back one at a time. append and next
 * mirror each other and share the varint helpers and the NamePool numbering.
 */
#include "tagcodec.h"

#include "namepool.h"

namespace cadengine {

namespace {
// Group codes go from -5 upwards; the offset keeps them unsigned.
constexpr int codeOffset = 16;
} // namespace

void TagCodec::putVarint(std::string &out, uint64_t value) {
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300
    // becomes 0xAC 0x02.
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

bool TagCodec::getVarint(const char *data, size_t size, size_t &pos, uint64_t &value) {
    value = 0;
    // Reads at most ten bytes; it returns false when the data ends, or ten bytes pass, before a
    // byte with a clear high bit.
    for (int shift = 0; shift < 64 && pos < size; shift += 7) {
        const auto byte = static_cast<unsigned char>(data[pos++]);
        value |= uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

void TagCodec::append(std::string &out, int code, std::string_view value) {
    // The smallest code, -5, is stored as 11.
    putVarint(out, static_cast<uint64_t>(code + codeOffset));
    if (NamePool::pooledCode(code)) {
        const uint32_t id = NamePool::find(value);
        if (id != NamePool::none) {
            // The header's low bit tells a pool number (1) from a length (0); (0, "LINE") thus
            // takes two bytes, 16 and 23.
            putVarint(out, (uint64_t(id) << 1) | 1);
            return;
        }
    }
    putVarint(out, uint64_t(value.size()) << 1);
    out.append(value.data(), value.size());
}

bool TagCodec::next(const char *data, size_t size, size_t &pos, DxfGroupView &group) {
    uint64_t code = 0, header = 0;
    if (pos >= size || !getVarint(data, size, pos, code) || !getVarint(data, size, pos, header))
        return false;
    group.code = static_cast<int>(code) - codeOffset;
    if (header & 1) {
        group.value = NamePool::name(static_cast<uint32_t>(header >> 1));
        return true;
    }
    const uint64_t length = header >> 1;
    if (length > size - pos)
        return false;
    // The view points into data and lasts only as long as that buffer.
    group.value = std::string_view(data + pos, length);
    pos += length;
    return true;
}

} // namespace cadengine
