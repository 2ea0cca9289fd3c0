#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cadengine {

// A span of records: [begin, end) in the document's record order.
struct RecordSpan {
    std::string name;
    size_t begin = 0;
    size_t end = 0;
};

// Where the sections, tables and blocks are, found in one pass over the
// record types. Spans include their opening and closing records.
struct DocumentStructure {
    std::vector<RecordSpan> sections;
    std::vector<RecordSpan> tables; // TABLE ... ENDTAB, named by the table
    std::vector<RecordSpan> blocks; // BLOCK ... ENDBLK, named by the block

    const RecordSpan *section(const std::string &name) const {
        for (const RecordSpan &span : sections)
            if (span.name == name)
                return &span;
        return nullptr;
    }
    const RecordSpan *table(const std::string &name) const {
        for (const RecordSpan &span : tables)
            if (span.name == name)
                return &span;
        return nullptr;
    }
};

} // namespace cadengine
