/*
 * Copies one record's groups out of a CadDocument when constructed and answers every query from
 * that copy, so later edits to the document don't show in it. The constructor finds where extended
 * data starts (the first 1001 group) and the owner. The other methods scan the groups before or
 * after that point, and track "102 {NAME" … "102 }" brackets to tell application data from the
 * record's own groups.
 */
#include "documentobject.h"

#include "caddocument.h"

#include <cstdlib>

namespace cadengine {

DocumentObject::DocumentObject(const CadDocument &document, size_t index)
    : m_index(index), m_type(document.typeName(index)), m_handle(document.handle(index)),
      m_groups(document.groups(index)) {
    // With no 1001 group, xdata begins at the end, so xdata() finds nothing.
    m_xdataBegin = m_groups.size();
    bool inAppData = false;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const DxfGroup &group = m_groups[i];
        if (group.code == 1001) {
            m_xdataBegin = i;
            break;
        }
        // "{NAME" opens application data and any other 102 closes it. Only the first 330 outside
        // it becomes the owner; 330 groups inside, such as reactors, are not.
        if (group.code == 102)
            inAppData = !group.value.empty() && group.value.front() == '{';
        else if (group.code == 330 && !inAppData && !m_owner)
            m_owner = CadDocument::parseHandle(group.value);
    }
}

std::vector<DxfGroup> DocumentObject::appData(std::string_view name) const {
    std::vector<DxfGroup> result;
    bool inside = false;
    for (size_t i = 0; i < m_xdataBegin; ++i) {
        const DxfGroup &group = m_groups[i];
        if (group.code == 102) {
            if (inside)
                break;
            // "{ACAD_REACTORS" opens the block for "ACAD_REACTORS". The next 102 group ends the
            // collection.
            inside = group.value.size() == name.size() + 1 && group.value.compare(1, name.size(), name) == 0;
        } else if (inside) {
            result.push_back(group);
        }
    }
    return result;
}

uint64_t DocumentObject::extensionDictionary() const {
    const auto groups = appData("ACAD_XDICTIONARY");
    // The first group inside the ACAD_XDICTIONARY application data is taken as the handle; 0 when
    // that data is absent.
    return groups.empty() ? 0 : CadDocument::parseHandle(groups.front().value);
}

std::vector<uint64_t> DocumentObject::reactors() const {
    std::vector<uint64_t> result;
    for (const DxfGroup &group : appData("ACAD_REACTORS"))
        if (group.code == 330)
            result.push_back(CadDocument::parseHandle(group.value));
    return result;
}

std::vector<std::string> DocumentObject::subclasses() const {
    std::vector<std::string> result;
    for (size_t i = 0; i < m_xdataBegin; ++i)
        if (m_groups[i].code == 100)
            result.push_back(m_groups[i].value);
    return result;
}

std::vector<DxfGroup> DocumentObject::xdata(std::string_view application) const {
    std::vector<DxfGroup> result;
    bool inside = false;
    for (size_t i = m_xdataBegin; i < m_groups.size(); ++i) {
        if (m_groups[i].code == 1001) {
            if (inside)
                break;
            inside = m_groups[i].value == application;
        } else if (inside) {
            result.push_back(m_groups[i]);
        }
    }
    return result;
}

const std::string *DocumentObject::value(int code) const {
    bool inAppData = false;
    // Starts at 1 to skip the type group.
    for (size_t i = 1; i < m_xdataBegin; ++i) {
        const DxfGroup &group = m_groups[i];
        if (group.code == 102)
            inAppData = !group.value.empty() && group.value.front() == '{';
        else if (group.code == code && !inAppData)
            return &group.value;
    }
    return nullptr;
}

double DocumentObject::number(int code, double fallback) const {
    const std::string *text = value(code);
    if (!text)
        return fallback;
    char *end = nullptr;
    const double result = std::strtod(text->c_str(), &end);
    // strtod reads the leading number, so "12abc" gives 12; text with no number at its start gives
    // the fallback.
    return end == text->c_str() ? fallback : result;
}

} // namespace cadengine
