#pragma once

#include "tokenizedpart.h"

#include <string>
#include <string_view>

namespace cadengine {

// Collects groups into records (one per group 0) and stores each, with its
// type and handle, in a part's arena.
class RecordBuilder {
public:
    explicit RecordBuilder(TokenizedPart &part) : m_part(part) {}

    void add(int code, std::string_view value);
    void finish();
    bool open() const { return m_groups > 0; }

private:
    TokenizedPart &m_part;
    std::string m_bytes;
    size_t m_groups = 0;
    uint16_t m_type = DocumentRecord::unknownType;
    bool m_dimstyle = false;
    bool m_section = false;
    uint64_t m_handle = 0;
};

} // namespace cadengine
