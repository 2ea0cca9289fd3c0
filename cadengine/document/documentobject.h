#pragma once

#include "dxfgroup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadengine {

class CadDocument;

// Typed access to one record's groups, split the way the file format
// structures them: application data ("102 {NAME" ... "102 }"), subclasses
// (each from its 100 marker) and extended data (from the first 1001 on).
class DocumentObject {
public:
    DocumentObject(const CadDocument &document, size_t index);

    size_t index() const { return m_index; }
    const std::string &type() const { return m_type; }
    uint64_t handle() const { return m_handle; }
    // Group 330 outside the application data; 0 when it has none.
    uint64_t owner() const { return m_owner; }
    uint64_t extensionDictionary() const;
    std::vector<uint64_t> reactors() const;

    const std::vector<DxfGroup> &groups() const { return m_groups; }
    std::vector<std::string> subclasses() const;
    // The groups of one application's data, without the braces.
    std::vector<DxfGroup> appData(std::string_view name) const;
    // The extended data of one registered application, without its 1001 group.
    std::vector<DxfGroup> xdata(std::string_view application) const;

    // The first value of a code in the record's own groups (not app data or xdata).
    const std::string *value(int code) const;
    double number(int code, double fallback = 0) const;

private:
    size_t m_index;
    std::string m_type;
    uint64_t m_handle = 0;
    uint64_t m_owner = 0;
    std::vector<DxfGroup> m_groups;
    size_t m_xdataBegin = 0;
};

} // namespace cadengine
