/*
 * Holds query rows in a vector in append order; at throws a UException naming qtable and the
 * failed condition for an index past the end.
 */
#include "qtable.h"

#include "uexception.h"

#define TABLE_CHECK(expr)                                                                                    \
    if (!(expr))                                                                                             \
    throw UException(#expr, "qtable", __LINE__)

const QRow &QTable::at(std::size_t index) const {
    TABLE_CHECK(index < m_data.size());
    return m_data[index];
}

void QTable::append(const QRow &row) {
    m_data.push_back(row);
}
