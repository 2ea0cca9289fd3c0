/*
 * Keeps a drawing as DocumentRecord entries whose encoded groups live in a TagArena; typeName(),
 * cursor() and groups() decode them on demand. Edits re-encode or flag records and mark the handle
 * table stale, and findHandle() rebuilds it lazily as a sorted list of (handle, index) pairs. The
 * section, table and block spans that headerVariable() and version() depend on change only when
 * reindex() is called. Removed records keep their place and are skipped by reindex, findHandle and
 * largestHandle.
 */
#include "caddocument.h"

#include "namepool.h"

#include <algorithm>

namespace cadengine {

namespace {

// Skips the type group and returns the first value with this code, or "" when there is none;
// reindex uses code 2 for names.
std::string firstValue(const CadDocument &document, size_t index, int code) {
    TagCursor cursor = document.cursor(index);
    DxfGroupView group;
    cursor.next(group); // the type
    while (cursor.next(group))
        if (group.code == code)
            return std::string(group.value);
    return {};
}

} // namespace

// A type known to NamePool is answered without decoding; an unknownType record has its first group
// decoded.
std::string_view CadDocument::typeName(size_t index) const {
    const DocumentRecord &record = m_records[index];
    if (record.type != DocumentRecord::unknownType)
        return NamePool::name(record.type);
    TagCursor cursor = this->cursor(index);
    DxfGroupView group;
    // Groups before the first record (comments) have no type.
    return cursor.next(group) && group.code == 0 ? group.value : std::string_view();
}

TagCursor CadDocument::cursor(size_t index) const {
    const DocumentRecord &record = m_records[index];
    return TagCursor(m_arena.at(record.place), record.size);
}

std::vector<DxfGroup> CadDocument::groups(size_t index) const {
    std::vector<DxfGroup> result;
    TagCursor cursor = this->cursor(index);
    DxfGroupView group;
    while (cursor.next(group))
        result.push_back({group.code, std::string(group.value)});
    return result;
}

// Hex text to a number: "1F" gives 31. Leading spaces are skipped. Any other character, or more
// than 16 digits, gives 0, the same value as "no handle", and so does empty text.
uint64_t CadDocument::parseHandle(std::string_view text) {
    uint64_t value = 0;
    int digits = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c == ' ' && digits == 0)
            continue;
        else
            return 0;
        if (++digits > 16)
            return 0;
        value = value * 16 + uint64_t(digit);
    }
    return value;
}

uint64_t CadDocument::handleOf(const std::vector<DxfGroup> &groups) {
    // DIMSTYLE entries carry their handle in group 105 rather than 5. A SECTION record never gets
    // a handle.
    const bool dimstyle = !groups.empty() && groups.front().code == 0 && groups.front().value == "DIMSTYLE";
    if (!groups.empty() && groups.front().value == "SECTION")
        return 0;
    for (const DxfGroup &group : groups)
        if (group.code == (dimstyle ? 105 : 5))
            return parseHandle(group.value);
    return 0;
}

DocumentRecord CadDocument::encode(const std::vector<DxfGroup> &groups, uint16_t flags) {
    std::string bytes;
    for (const DxfGroup &group : groups)
        TagCodec::append(bytes, group.code, group.value);
    DocumentRecord record;
    record.place = m_arena.store(bytes);
    record.size = static_cast<uint32_t>(bytes.size());
    // A type number is set only when the first group is a group 0 whose value NamePool knows;
    // otherwise the record gets unknownType.
    const uint32_t type =
        groups.empty() || groups.front().code != 0 ? NamePool::none : NamePool::find(groups.front().value);
    record.type = type == NamePool::none ? DocumentRecord::unknownType : static_cast<uint16_t>(type);
    record.flags = flags;
    record.handle = handleOf(groups);
    return record;
}

void CadDocument::replace(size_t index, const std::vector<DxfGroup> &groups) {
    // Only Added survives, plus Changed. A new record stays marked added after edits, and
    // replacing a removed record brings it back.
    const uint16_t kept = m_records[index].flags & DocumentRecord::Added;
    m_records[index] = encode(groups, kept | DocumentRecord::Changed);
    m_handlesValid = false;
}

size_t CadDocument::insert(size_t index, const std::vector<DxfGroup> &groups) {
    // An index past the end appends. The caller gets the index actually used.
    index = std::min(index, m_records.size());
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(index),
                     encode(groups, DocumentRecord::Added));
    m_handlesValid = false;
    return index;
}

void CadDocument::remove(size_t index) {
    // A soft delete: the record keeps its slot, so the indices of later records don't shift and
    // restore() can undo it.
    m_records[index].flags |= DocumentRecord::Removed;
    m_handlesValid = false;
}

void CadDocument::restore(size_t index) {
    m_records[index].flags &= uint16_t(~DocumentRecord::Removed);
    m_handlesValid = false;
}

// One pass: SECTION, and TABLE or BLOCK inside a section, open a span, every record extends each
// open span, and ENDSEC, ENDTAB or ENDBLK close spans after being included. For SECTION(0)
// BLOCK(1) LINE(2) ENDBLK(3) ENDSEC(4), the section is [0,5) and the block [1,4).
void CadDocument::reindex() {
    DocumentStructure structure;
    RecordSpan *section = nullptr, *table = nullptr, *block = nullptr;
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (removed(i))
            continue;
        const std::string_view type = typeName(i);
        if (type == "SECTION") {
            structure.sections.push_back({firstValue(*this, i, 2), i, i + 1});
            section = &structure.sections.back();
        } else if (type == "TABLE" && section) {
            structure.tables.push_back({firstValue(*this, i, 2), i, i + 1});
            table = &structure.tables.back();
        } else if (type == "BLOCK" && section) {
            structure.blocks.push_back({firstValue(*this, i, 2), i, i + 1});
            block = &structure.blocks.back();
        }
        // Pointers into the vectors stay valid: each is used only until the next push to it.
        if (section)
            section->end = i + 1;
        if (table)
            table->end = i + 1;
        if (block)
            block->end = i + 1;
        // ENDSEC closes any table or block left open as well.
        if (type == "ENDSEC")
            section = table = block = nullptr;
        else if (type == "ENDTAB")
            table = nullptr;
        else if (type == "ENDBLK")
            block = nullptr;
    }
    m_structure = std::move(structure);
}

std::vector<DxfGroup> CadDocument::headerVariable(std::string_view name) const {
    std::vector<DxfGroup> result;
    const RecordSpan *header = m_structure.section("HEADER");
    if (!header)
        return result;
    // No group 0 comes between the HEADER's SECTION and its ENDSEC, so all its variables are
    // groups of that one SECTION record.
    TagCursor cursor = this->cursor(header->begin);
    DxfGroupView group;
    bool inside = false;
    while (cursor.next(group)) {
        // Each 9 group names a variable, and collecting runs to the next 9. "9 $ACADVER / 1
        // AC1015" yields {1, "AC1015"}.
        if (group.code == 9) {
            if (inside)
                break;
            inside = group.value == name;
        } else if (inside) {
            result.push_back({group.code, std::string(group.value)});
        }
    }
    return result;
}

std::string CadDocument::headerValue(std::string_view name) const {
    const auto groups = headerVariable(name);
    return groups.empty() ? std::string() : groups.front().value;
}

std::string CadDocument::version() const {
    const std::string value = headerValue("$ACADVER");
    return value.empty() ? std::string("AC1009") : value;
}

size_t CadDocument::findHandle(uint64_t handle) const {
    // The mutable members let this const lookup cache the table; any edit marks it stale.
    if (!m_handlesValid) {
        m_handles.clear();
        for (size_t i = 0; i < m_records.size(); ++i)
            if (m_records[i].handle && !removed(i))
                m_handles.emplace_back(m_records[i].handle, static_cast<uint32_t>(i));
        // Files list handles mostly in ascending order; sorting is then nearly free.
        if (!std::is_sorted(m_handles.begin(), m_handles.end()))
            std::stable_sort(m_handles.begin(), m_handles.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
        m_handlesValid = true;
    }
    const auto it = std::lower_bound(m_handles.begin(), m_handles.end(), handle,
                                     [](const auto &entry, uint64_t value) { return entry.first < value; });
    return it != m_handles.end() && it->first == handle ? it->second : npos;
}

// A linear scan over the records that are not removed; 0 when none has a handle.
uint64_t CadDocument::largestHandle() const {
    uint64_t largest = 0;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!removed(i))
            largest = std::max(largest, m_records[i].handle);
    return largest;
}

} // namespace cadengine
