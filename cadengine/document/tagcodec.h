#pragma once

#include "dxfgroup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cadengine {

// The compact form of a record's groups: per group a varint of the code, a
// varint of the value's length (or of a NamePool number), then the bytes.
// A typical entity takes about a third of its size as DXF text.
class TagCodec {
public:
    static void append(std::string &out, int code, std::string_view value);

    // Reads one group at pos and moves pos past it; false at the end or on a damaged record.
    static bool next(const char *data, size_t size, size_t &pos, DxfGroupView &group);

private:
    static void putVarint(std::string &out, uint64_t value);
    static bool getVarint(const char *data, size_t size, size_t &pos, uint64_t &value);
};

// Walks the groups of one stored record.
class TagCursor {
public:
    TagCursor(const char *data, size_t size) : m_data(data), m_size(size) {}
    bool next(DxfGroupView &group) { return TagCodec::next(m_data, m_size, m_pos, group); }

private:
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace cadengine
