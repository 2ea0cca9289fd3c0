/*
 * Accumulates encoded groups into one byte string per record. Each new 0 group, or a call to
 * finish, stores the pending bytes in the part's arena together with the type id looked up in
 * NamePool and the record's handle. Callers must call finish after the last add, or the final
 * record is never stored.
 */
#include "recordbuilder.h"

#include "caddocument.h"
#include "namepool.h"
#include "tagcodec.h"

namespace cadengine {

void RecordBuilder::add(int code, std::string_view value) {
    if (code == 0) {
        finish();
        const uint32_t id = NamePool::find(value);
        m_type = id == NamePool::none ? DocumentRecord::unknownType : static_cast<uint16_t>(id);
        m_dimstyle = value == "DIMSTYLE";
        // The HEADER's variables (its $HANDSEED is a 5 group) are no handle of the section.
        m_section = value == "SECTION";
    } else if (!m_handle && !m_section && code == (m_dimstyle ? 105 : 5)) {
        // Once a nonzero handle is set, later matching groups are ignored. A DIMSTYLE takes its
        // handle from group 105.
        m_handle = CadDocument::parseHandle(value);
    }
    TagCodec::append(m_bytes, code, value);
    ++m_groups;
}

void RecordBuilder::finish() {
    // With no pending groups there is nothing to store, so repeated calls are harmless.
    if (!m_groups)
        return;
    DocumentRecord record;
    record.place = m_part.arena.store(m_bytes);
    record.size = static_cast<uint32_t>(m_bytes.size());
    record.type = m_type;
    record.handle = m_handle;
    m_part.records.push_back(record);
    m_bytes.clear();
    m_groups = 0;
    m_type = DocumentRecord::unknownType;
    m_dimstyle = false;
    m_section = false;
    m_handle = 0;
}

} // namespace cadengine
