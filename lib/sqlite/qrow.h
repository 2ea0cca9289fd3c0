#pragma once

#include <json/value.h>
#include <map>
#include <string>

// One result row: column name to value, ordered by name.
class QRow {
public:
    bool contains(const std::wstring &name) const;
    // Inserts a null value for a new name.
    Json::Value &operator[](const std::wstring &name);
    // A null value for a name the row does not hold; the row is left as it is.
    const Json::Value &operator[](const std::wstring &name) const;
    void set(const std::wstring &name, const Json::Value &value);

private:
    std::map<std::wstring, Json::Value> m_values;
};
