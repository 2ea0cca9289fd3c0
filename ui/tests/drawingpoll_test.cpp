/*
 * Tests DrawingPoll on its own. Each Fixture gives the poll two callbacks: one returns the reply
 * the test sets or throws, and the other collects the recorded paths. The tests call cycle(),
 * arm() and stop() by hand, then read the timer, the call count and the recorded list. A cycle
 * asks the list callback once and records each listed file that exists on disk and is not yet
 * known. It re-arms the single-shot timer unless the call threw or stop() came first.
 */
#include "drawingpoll.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Builds the drawing-list reply the poll parses, with one Drawing element per path. Each path is
// HTML-escaped, so a name such as "b & c.dxf" stays valid inside the attribute.
std::wstring listOf(const QStringList &files) {
    QString list;
    for (const QString &file : files)
        list += QStringLiteral("<Drawing file=\"%1\" index=\"0\" guid=\"g\"/>").arg(file.toHtmlEscaped());
    return (QStringLiteral("<r><getdrawingslist><Result><Drawings>") + list +
            QStringLiteral("</Drawings></Result></getdrawingslist></r>"))
        .toStdWString();
}

void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A poll whose engine answers with a list the test sets, or fails.
struct Fixture {
    std::wstring reply;
    bool failing = false;
    int asked = 0;
    QStringList recorded;
    // The list callback counts each call in asked before it may throw, so a failing call still
    // counts as one. The recorder appends paths in the order the poll reports them.
    DrawingPoll poll{[this] {
                         ++asked;
                         if (failing)
                             throw std::runtime_error("engine call failed");
                         return reply;
                     },
                     [this](const QString &path) { recorded << path; }};
};
} // namespace

TEST(DrawingPoll, IsASingleShotTwoSecondTimerArmedOnRequest) {
    Fixture f;
    EXPECT_EQ(f.poll.timer().interval(), 2000);
    EXPECT_TRUE(f.poll.timer().isSingleShot());
    EXPECT_FALSE(f.poll.timer().isActive()) << "nothing runs before the owner arms it";
    f.poll.arm();
    EXPECT_TRUE(f.poll.timer().isActive());
}

// A reply that is not XML still re-arms the timer. A throwing call is counted but leaves the timer
// off. A poll stopped beforehand never calls the engine at all.
TEST(DrawingPoll, ACycleReArmsUnlessItsCallFailsOrItWasStopped) {
    const struct {
        const char *name;
        bool failing;
        bool stopped;
        bool armed;
        int asked;
    } cases[] = {
        {"a good reply", false, false, true, 1},
        {"a failing call", true, false, false, 1},
        {"stopped", false, true, false, 0},
    };
    for (const auto &c : cases) {
        Fixture f;
        f.reply = L"not XML";
        f.failing = c.failing;
        if (c.stopped)
            f.poll.stop();
        f.poll.cycle();
        EXPECT_EQ(f.poll.timer().isActive(), c.armed) << c.name;
        EXPECT_EQ(f.asked, c.asked) << c.name;
    }
}

TEST(DrawingPoll, TheTimerDrivesTheNextCycle) {
    Fixture f;
    QObject owner;
    // The timer only fires; this connection is what turns a timeout into a cycle, as an owning
    // window would.
    QObject::connect(&f.poll.timer(), &QTimer::timeout, &owner, [&] { f.poll.cycle(); });
    QSignalSpy fired(&f.poll.timer(), &QTimer::timeout);
    f.poll.arm();
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_EQ(f.asked, 1);
    EXPECT_TRUE(f.poll.timer().isActive()) << "re-armed for the next one";
}

TEST(DrawingPoll, RecordsNewExistingDrawingsOnceFromLastToFirst) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.dxf"), b = dir.filePath("b & c.dxf"), unsaved = dir.filePath("new.dxf");
    touch(a);
    touch(b);
    Fixture f;
    f.reply = listOf({a, unsaved, b});
    f.poll.cycle();
    // The reply lists a, unsaved, b, and unsaved has no file yet. The first cycle therefore
    // records b before a, walking the list from its end.
    EXPECT_EQ(f.recorded, (QStringList{b, a}));
    EXPECT_FALSE(f.poll.isKnown(unsaved));
    f.poll.cycle();
    EXPECT_EQ(f.recorded, (QStringList{b, a})) << "a known drawing is not recorded again";
    // Once the file exists, the same listing makes it new, so it is recorded and becomes known.
    touch(unsaved);
    f.poll.cycle();
    EXPECT_EQ(f.recorded, (QStringList{b, a, unsaved}));
    EXPECT_TRUE(f.poll.isKnown(unsaved));
}
