#pragma once

#include "dxfgroup.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cadengine {

class CadDocument;

// Turns the records of a drawing from 2000 or later into what an R12 file
// holds, the way R12 programs write it: no subclass markers, owners,
// reactors or extension dictionaries; no CLASSES, OBJECTS or BLOCK_RECORD
// table; LWPOLYLINE as POLYLINE with VERTEX records; MTEXT as one TEXT per
// line. Entities R12 has no form for are left out. Every change is counted.
class R12Converter {
public:
    using Record = std::vector<DxfGroup>;

    explicit R12Converter(uint64_t firstFreeHandle) : m_nextHandle(firstFreeHandle) {}

    // The handles the conversion of this document will need.
    static uint64_t handlesNeeded(const CadDocument &document);

    // Appends what the record becomes to out (nothing when it is left out).
    void convert(const Record &groups, std::vector<Record> &out);
    // One line per kind of change, for the person saving.
    std::vector<std::string> report() const;

    static bool keepsGroup(int code);
    static Record headerFor(const Record &header);

private:
    bool skipping(const std::string &type, const Record &groups);
    Record filtered(const Record &groups) const;
    void convertPolyline(const Record &groups, std::vector<Record> &out);
    void convertMText(const Record &groups, std::vector<Record> &out);
    std::string freshHandle();
    void note(const std::string &what) { ++m_changes[what]; }

    uint64_t m_nextHandle;
    std::string m_section;
    bool m_skipSection = false;
    bool m_skipTable = false;
    bool m_skipBlock = false;
    std::map<std::string, int> m_changes;
};

} // namespace cadengine
