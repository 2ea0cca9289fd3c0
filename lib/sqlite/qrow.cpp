/*
 * Maps column names to JSON values; the const lookup answers an absent name with one shared static
 * null instead of inserting it, as the non-const lookup does.
 */
#include "qrow.h"

bool QRow::contains(const std::wstring &name) const {
    return m_values.find(name) != m_values.end();
}

Json::Value &QRow::operator[](const std::wstring &name) {
    return m_values[name];
}

const Json::Value &QRow::operator[](const std::wstring &name) const {
    static const Json::Value null;
    const auto it = m_values.find(name);
    return it == m_values.end() ? null : it->second;
}

void QRow::set(const std::wstring &name, const Json::Value &value) {
    (*this)[name] = value;
}
