// The application object is what is under test here, so this program has
// its own main instead of the shared one.
#include "comerror.h"
#include "guardedapplication.h"
#include "logger.h"
#include "uexception.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Set in main before the tests run; tests reach rethrowPending through it because exec() is
// static.
GuardedApplication *app = nullptr;
}

TEST(GuardedApplication, AUExceptionFromASlotEndsTheLoopWithOneAndIsRethrown) {
    // A zero-delay timer fires inside the running loop, so the throw happens during event
    // delivery.
    QTimer::singleShot(0, [] { throw UException("false", "test", 1); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // never reached
    EXPECT_EQ(GuardedApplication::exec(), 1);
    EXPECT_THROW(app->rethrowPending(), UException);
    EXPECT_NO_THROW(app->rethrowPending()) << "rethrown once";
}

TEST(GuardedApplication, AFailedEngineCallIsLoggedAndTheLoopGoesOn) {
    std::vector<std::wstring> messages;
    logger::m_callback = [&](std::shared_ptr<logger::LogRecord> record) {
        messages.push_back(record->message);
    };
    // A ComError must not end the loop, so only the timer at 10 ms below ends it.
    QTimer::singleShot(0, [] { throw ComError(-5, QUuid()); });
    QTimer::singleShot(10, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(GuardedApplication::exec(), 7);
    EXPECT_NO_THROW(app->rethrowPending());
    // The single record is the logged ComError.
    ASSERT_EQ(messages.size(), 1u);
    logger::m_callback = nullptr;
}

int main(int argc, char **argv) {
    // Set before the application exists so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest, which removes the test flags from argv.
    GuardedApplication application(argc, argv);
    app = &application;
    return RUN_ALL_TESTS();
}
