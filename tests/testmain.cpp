// The one main of every test executable: one QApplication, and a temporary
// HOME and XDG folders so that no test touches the real profile.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

static void pointProfileAt(const QString &root) {
    const QByteArray base = root.toUtf8();
    qputenv("HOME", base);
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
}

int main(int argc, char **argv) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return 2;
    pointProfileAt(profile.path());
    // Headless and without a person, also when started by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BRENLOW_NONINTERACTIVE", "1");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
