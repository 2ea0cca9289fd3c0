/*
 * Tests QAvatar. initials takes the first character of each of the first two words, uppercased,
 * treating spaces and dots as separators. draw renders a round pixmap whose pixels depend only on
 * the name and size.
 */
#include "qavatar.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(QAvatarTest, InitialsOfFirstTwoWords) {
    const struct {
        const char *nickname;
        const char *initials;
    } cases[] = {
        {"Ada Lovelace", "AL"},
        {"ada", "A"},
        {"john.smith", "JS"},
        {"a b c", "AB"},
        {"   ", ""},
        {"张三", "张"},
        {"  李 四 ", "李四"},
        {"\xf0\x9f\x98\x80x", "\xf0\x9f\x98\x80"},
    };
    // "john.smith" shows a dot separates words, and "a b c" shows only two words count. Blank text
    // gives nothing, outer spaces are ignored, and a name with no separator gives one character.
    for (const auto &c : cases)
        EXPECT_EQ(QAvatar::initials(QString::fromUtf8(c.nickname)), QString::fromUtf8(c.initials))
            << c.nickname;
}

TEST(QAvatarTest, DrawsTheSameRoundPictureForTheSameName) {
    const QPixmap avatar = QAvatar::draw("Ada Lovelace", 48);
    ASSERT_EQ(avatar.size(), QSize(48, 48));
    const QImage image = avatar.toImage();
    // For size 48 the circle centre is (24, 24) with radius 24, so (0, 0) lies outside it and (24,
    // 4) lies inside.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);    // corner outside the circle
    EXPECT_EQ(qAlpha(image.pixel(24, 4)), 255); // inside it
    EXPECT_EQ(image, QAvatar::draw("Ada Lovelace", 48).toImage());
    EXPECT_NE(image, QAvatar::draw("Grace Hopper", 48).toImage());
}
