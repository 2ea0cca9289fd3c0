#pragma once

#include "qrow.h"

#include <cstddef>
#include <vector>

// The rows of one query, in the order the statement returned them.
class QTable {
public:
    std::size_t size() const { return m_data.size(); }
    // Throws UException for an index past the last row.
    const QRow &at(std::size_t index) const;
    void append(const QRow &row);

private:
    std::vector<QRow> m_data;
};
