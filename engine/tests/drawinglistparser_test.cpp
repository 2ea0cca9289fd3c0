/*
 * Checks DrawingListParser::files on replies whose element names are arbitrary, since only
 * position counts.
 */
#include "drawinglistparser.h"

#include <gtest/gtest.h>

using Files = std::vector<std::string>;

TEST(DrawingListParser, ReadsTheFilesOfTheFourthLevelByPosition) {
    const struct {
        const char *name;
        const char *reply;
        // True when a list came back, which asks more than that the text is XML.
        bool parses;
        Files files;
    } cases[] = {
        {"two drawings",
         "<r><a><b><list><d file=\"/x/a.dxf\" index=\"0\" guid=\"g\"/><d file=\"/x/b &amp; "
         "c.dwg\"/></list></b></a></r>",
         true,
         {"/x/a.dxf", "/x/b & c.dwg"}},
        {"empty list", "<r><a><b><list/></b></a></r>", true, {}},
        {"missing file attribute", "<r><a><b><list><d index=\"0\"/></list></b></a></r>", true, {""}},
        {"only first children are followed",
         "<r><a><b/><b><list><d file=\"x\"/></list></b></a></r>",
         false,
         {}},
        {"too shallow", "<r><a><list><d file=\"x\"/></list></a></r>", true, {}},
        {"not XML", "getdrawingslist failed", false, {}},
    };
    // In "too shallow" the fourth element is d, which has no children, so the result is an empty
    // list. In "only first children are followed" the first b has no child, so nothing comes back.
    for (const auto &c : cases) {
        const auto files = DrawingListParser::files(c.reply);
        EXPECT_EQ(files.has_value(), c.parses) << c.name;
        if (files && c.parses) {
            EXPECT_EQ(*files, c.files) << c.name;
        }
    }
}
