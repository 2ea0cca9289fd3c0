/*
 * Round-trip tests for the compact group encoding: groups appended with TagCodec::append are read
 * back in order by TagCursor, pooled names shrink to a few bytes, and a truncated buffer yields no
 * group at all.
 */
#include "tagcodec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace cadengine;

TEST(TagCodec, GroupsComeBackAsStoredWhateverTheirCodeOrLength) {
    const std::vector<DxfGroup> groups = {
        {0, "LINE"},
        {5, "1A"},
        {100, "AcDbEntity"},
        {8, "not pooled layer"},
        {-1, "negative"},
        {1071, "123456"},
        {1, ""},
        {1, std::string(70000, 'x')},
        {102, "{ACAD_REACTORS"},
        {330, "1F"},
        {102, "}"},
        {999, "comment with \xE4\xB8\xAD"},
    };
    std::string bytes;
    for (const DxfGroup &group : groups)
        TagCodec::append(bytes, group.code, group.value);

    TagCursor cursor(bytes.data(), bytes.size());
    DxfGroupView view;
    for (const DxfGroup &expected : groups) {
        ASSERT_TRUE(cursor.next(view));
        EXPECT_EQ(view.code, expected.code);
        EXPECT_EQ(view.value, expected.value);
    }
    // next returns false once the last appended group has been read.
    EXPECT_FALSE(cursor.next(view));
}

TEST(TagCodec, PooledNamesTakeAFewBytes) {
    std::string bytes;
    TagCodec::append(bytes, 100, "AcDbEntity");
    TagCodec::append(bytes, 0, "LWPOLYLINE");
    EXPECT_LE(bytes.size(), 6u);
}

TEST(TagCodec, ADamagedRecordEndsTheWalkInsteadOfReadingPastIt) {
    std::string bytes;
    TagCodec::append(bytes, 1, "a longer value");
    // Every prefix shorter than the one encoded group, down to zero bytes, must yield nothing
    // rather than a partial value.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TagCursor cursor(bytes.data(), cut);
        DxfGroupView view;
        EXPECT_FALSE(cursor.next(view)) << "cut at " << cut;
    }
}
