#pragma once

#include "documentrecord.h"
#include "documentstructure.h"
#include "dxfgroup.h"
#include "tagarena.h"
#include "tagcodec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadengine {

// A drawing as its file held it: every record of every section, in order,
// with all its groups (handles, owners, reactors, extension dictionaries,
// application data, extended data, unknown objects and sections alike).
// Values are UTF-8 whatever the file's encoding. Typed views
// (DocumentObject) and the structure index sit on top; edits replace whole
// records and are marked, so a writer can tell what is original.
class CadDocument {
public:
    CadDocument() = default;
    CadDocument(const CadDocument &) = delete;
    CadDocument &operator=(const CadDocument &) = delete;
    CadDocument(CadDocument &&) = default;
    CadDocument &operator=(CadDocument &&) = default;

    size_t recordCount() const { return m_records.size(); }
    const DocumentRecord &record(size_t index) const { return m_records[index]; }
    std::string_view typeName(size_t index) const;
    TagCursor cursor(size_t index) const;
    std::vector<DxfGroup> groups(size_t index) const;
    uint64_t handle(size_t index) const { return m_records[index].handle; }
    bool removed(size_t index) const { return m_records[index].flags & DocumentRecord::Removed; }

    // Reading: the reader builds records straight into the arena.
    TagArena &arena() { return m_arena; }
    void appendRecord(const DocumentRecord &record) { m_records.push_back(record); }
    void reserveRecords(size_t count) { m_records.reserve(count); }
    std::vector<DocumentRecord> &records() { return m_records; }

    // Editing: the new groups replace the record's; marked changed.
    void replace(size_t index, const std::vector<DxfGroup> &groups);
    // A new record before `index` (recordCount() appends); marked added.
    size_t insert(size_t index, const std::vector<DxfGroup> &groups);
    void remove(size_t index);
    // Takes back a remove().
    void restore(size_t index);

    // The structure (sections, tables, blocks); rebuilt after edits.
    const DocumentStructure &structure() const { return m_structure; }
    void reindex();

    // The first value of a HEADER variable ("$ACADVER"), empty when absent.
    std::string headerValue(std::string_view name) const;
    // All groups of a HEADER variable after its 9 group.
    std::vector<DxfGroup> headerVariable(std::string_view name) const;

    // The record with this handle, or npos. The table is built on first use.
    static constexpr size_t npos = SIZE_MAX;
    size_t findHandle(uint64_t handle) const;
    uint64_t largestHandle() const;

    // The file's version as read ("AC1015"); "AC1009" when the file does not say.
    std::string version() const;

    static uint64_t parseHandle(std::string_view text);
    static uint64_t handleOf(const std::vector<DxfGroup> &groups);

private:
    DocumentRecord encode(const std::vector<DxfGroup> &groups, uint16_t flags);

    TagArena m_arena;
    std::vector<DocumentRecord> m_records;
    DocumentStructure m_structure;
    mutable std::vector<std::pair<uint64_t, uint32_t>> m_handles;
    mutable bool m_handlesValid = false;
};

} // namespace cadengine
