/*
 * Tests for how QRow and QTable behave: which lookups add a key, whether copies share values, that
 * rows keep their order, and what an out-of-range row index throws.
 */
#include "qtable.h"
#include "uexception.h"

#include <gtest/gtest.h>

TEST(QRowTest, IndexInsertsNullAndSetReplaces) {
    QRow row;
    EXPECT_FALSE(row.contains(L"a"));
    // Reading a missing key through the non-const index adds that key with a null value, so
    // contains turns true afterwards.
    EXPECT_TRUE(row[L"a"].isNull());
    EXPECT_TRUE(row.contains(L"a"));
    row.set(L"a", 1);
    row.set(L"a", "two");
    EXPECT_EQ(row[L"a"].asString(), "two");
}

TEST(QRowTest, ConstIndexLeavesRowAlone) {
    const QRow row;
    // The const index returns null for a missing key without adding it.
    EXPECT_TRUE(row[L"missing"].isNull());
    EXPECT_FALSE(row.contains(L"missing"));
}

TEST(QRowTest, CopiesAreIndependent) {
    QRow row;
    row.set(L"a", 1);
    QRow copy = row;
    copy.set(L"a", 2);
    EXPECT_EQ(row[L"a"].asInt(), 1);
    EXPECT_EQ(copy[L"a"].asInt(), 2);
}

TEST(QTableTest, KeepsRowsInOrder) {
    QTable table;
    for (int i = 0; i < 3; ++i) {
        QRow row;
        row.set(L"n", i);
        table.append(row);
    }
    ASSERT_EQ(table.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.at(i)[L"n"].asInt(), i);
}

TEST(QTableTest, AtPastTheEndThrows) {
    QTable table;
    table.append(QRow());
    for (std::size_t index : {std::size_t(1), std::size_t(7)}) {
        try {
            table.at(index);
            FAIL() << index;
        } catch (const UException &e) {
            // A one-past-the-end index and a far index both fail this same check; the exception
            // carries the check's text and the file, with an empty message.
            EXPECT_EQ(e.expression(), L"index < m_data.size()");
            EXPECT_EQ(e.file(), L"qtable");
            EXPECT_TRUE(e.message().empty());
        }
    }
}
