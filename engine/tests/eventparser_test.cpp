/*
 * Table-driven checks of EventParser::menuButtonCaption; a null caption in a case means no caption
 * may be returned.
 */
#include "eventparser.h"

#include <gtest/gtest.h>

TEST(EventParser, FindsTheCaptionOfARealButtonClickByPositionOnly) {
    // Element names and an XML declaration do not matter. Only the event's first child is read, so
    // a caption on its second child is ignored. "Instruction" is compared with letter case. With
    // two levels, the third element is d, which has no Instruction. An unclosed root does not
    // parse.
    const struct {
        const char *name;
        const char *xml;
        const char *caption; // null: ignored
    } cases[] = {
        {"click",
         "<a><b><c Instruction=\"OnMenuButtonClick\"><d caption=\"Batch\" handle=\"7\"/></c></b></a>",
         "Batch"},
        {"names do not matter",
         "<?xml version=\"1.0\"?><x><y><z Instruction=\"OnMenuButtonClick\"><w caption=\"批量打印\" "
         "handle=\"h\"/></z></y></x>",
         "批量打印"},
        {"empty handle",
         "<a><b><c Instruction=\"OnMenuButtonClick\"><d caption=\"A\" handle=\"\"/></c></b></a>", nullptr},
        {"missing handle", "<a><b><c Instruction=\"OnMenuButtonClick\"><d caption=\"A\"/></c></b></a>",
         nullptr},
        {"empty caption",
         "<a><b><c Instruction=\"OnMenuButtonClick\"><d caption=\"\" handle=\"1\"/></c></b></a>", nullptr},
        {"second child not read",
         "<a><b><c Instruction=\"OnMenuButtonClick\"><d/><e caption=\"A\" handle=\"1\"/></c></b></a>",
         nullptr},
        {"other event",
         "<a><b><c Instruction=\"OnMenuContextClick\"><d caption=\"A\" handle=\"1\"/></c></b></a>", nullptr},
        {"letter case",
         "<a><b><c Instruction=\"onmenubuttonclick\"><d caption=\"A\" handle=\"1\"/></c></b></a>", nullptr},
        {"no button element", "<a><b><c Instruction=\"OnMenuButtonClick\"/></b></a>", nullptr},
        {"two levels only", "<a><c Instruction=\"OnMenuButtonClick\"><d caption=\"A\" handle=\"1\"/></c></a>",
         nullptr},
        {"not XML", "<a><b><c Instruction=\"OnMenuButtonClick\"><d caption=\"A\" handle=\"1\"/></c></b>",
         nullptr},
        {"empty", "", nullptr},
    };
    for (const auto &c : cases) {
        const auto caption = EventParser::menuButtonCaption(QString::fromUtf8(c.xml));
        if (c.caption) {
            // ASSERT stops the test here, so the value is never read from an empty optional.
            ASSERT_TRUE(caption.has_value()) << c.name;
            EXPECT_EQ(*caption, c.caption) << c.name;
        } else {
            EXPECT_FALSE(caption.has_value()) << c.name;
        }
    }
}
