// The one main of every test executable: one QApplication, and a temporary
// profile so that no test touches the real one or waits for a person.
#include "headlessprofile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return 2;
    useHeadlessProfile(profile.path());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
