/*
 * Tests QCommonMethod's link opening through a replaceable URL opener. SetUp installs a lambda
 * that records each fully encoded URL and returns openerResult; TearDown installs an empty
 * function. openLink looks up a product id and action, adds a name as a query, and returns false
 * without calling the opener on a miss. openUrl uses this product's own entries, and each call is
 * logged.
 */
#include "qcommonmethod.h"
#include "logcapture.h"
#include "scopedenv.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class QCommonMethodTest : public testing::Test {
protected:
    void SetUp() override {
        QCommonMethod::setUrlOpener([this](const QUrl &url) {
            // FullyEncoded makes the space in a name show as %20, as the expected URLs spell it.
            opened << url.toString(QUrl::FullyEncoded);
            return openerResult;
        });
    }
    // Cleared so the lambda, which captures this fixture, is not called after the fixture is gone.
    void TearDown() override { QCommonMethod::setUrlOpener({}); }

    QStringList opened;
    bool openerResult = true;
};

} // namespace

TEST_F(QCommonMethodTest, OpenLinkOpensTheAddressOfTheTable) {
    const struct {
        const char *id;
        const char *act;
        const char *name;
        const char *url; // null: not in the table
    } cases[] = {
        {"morvane_win", "producthome", "", "https://www.morvane.example/"},
        {"vexmoor_win", "tutorial", "", "https://www.vexmoor.example/tutorial/"},
        {"vexmoor_win", "download", "a b", "https://www.vexmoor.example/download/?name=a%20b"},
        {"nobody_win", "producthome", "", nullptr},
        {"morvane_win", "nothing", "", nullptr},
        {"", "", "", nullptr},
    };
    // A non-empty name becomes the "name" query parameter. An unknown id, an unknown action or an
    // empty id each return false and open nothing.
    for (const auto &c : cases) {
        opened.clear();
        EXPECT_EQ(QCommonMethod::openLink(c.id, c.act, c.name), c.url != nullptr) << c.id << " " << c.act;
        EXPECT_EQ(opened, c.url ? QStringList{c.url} : QStringList()) << c.id << " " << c.act;
    }
}

TEST_F(QCommonMethodTest, OpenUrlUsesThisProductsSite) {
    EXPECT_TRUE(QCommonMethod::openUrl("home", ""));
    EXPECT_TRUE(QCommonMethod::openUrl("tutorial", ""));
    EXPECT_FALSE(QCommonMethod::openUrl("nothing", ""));
    // "home" resolves to the same address that openLink gives for "producthome" of the second id.
    EXPECT_EQ(opened, (QStringList{"https://www.vexmoor.example/", "https://www.vexmoor.example/tutorial/"}));
}

TEST_F(QCommonMethodTest, ReportsOpenerFailureAndLogsEveryCall) {
    LogCapture log;
    // A failing opener makes openUrl return false, yet the URL is still logged at level 3; an id
    // missing from the table is logged at level 2.
    openerResult = false;
    EXPECT_FALSE(QCommonMethod::openUrl("home", ""));
    EXPECT_TRUE(log.contains(3, L"https://www.vexmoor.example/"));
    EXPECT_FALSE(QCommonMethod::openLink("nobody_win", "producthome", ""));
    EXPECT_TRUE(log.contains(2, L"nobody_win"));
}

TEST(QCommonMethodHeadlessTest, LogsInsteadOfOpeningABrowser) {
    // This test has no fixture, so no recording opener is installed; headless mode must log the
    // URL at level 3 and return true without opening anything.
    ScopedEnv headless("BRENLOW_NONINTERACTIVE", "1");
    LogCapture log;
    EXPECT_TRUE(QCommonMethod::openLink("morvane_win", "producthome", ""));
    EXPECT_TRUE(log.contains(3, L"https://www.morvane.example/"));
}
