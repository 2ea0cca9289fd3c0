// Closing the program the way a user does: a click on its close button, on
// a real (virtual) X display.
#include "programrun.h"

#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Runs a helper program with env, waits up to 10 s and returns its standard output trimmed.
QString run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

// Clicks the main window's close button on an Xvfb display. The engine frame must close before the
// engine control is destroyed, and the program must end normally with code 0.
TEST(CloseButton, ClosesTheEngineFrameFirstAndEndsWithCodeZero) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xvfb.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";

    ProgramRun program;
    QProcess server;
    // -displayfd 1 makes Xvfb print its display number on standard output once it accepts clients.
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();

    // ProgramRun's environment selects offscreen; this override puts the program on the Xvfb
    // display instead.
    QProcessEnvironment env = program.environment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setEnvironmentOverride(env);
    QProcess *app = program.start();
    // Waits for at least 15 traced requests before looking for the window.
    ASSERT_TRUE(ProgramRun::waitUntil([&] { return program.traced("request").size() >= 15; }));

    QString window;
    ASSERT_TRUE(ProgramRun::waitUntil([&] {
        // Takes the first visible window whose title is exactly Halvern.
        window = run(xdotool, {"search", "--onlyvisible", "--name", "^Halvern$"}, env).section('\n', 0, 0);
        return !window.isEmpty();
    }));
    const QString geometry = run(xdotool, {"getwindowgeometry", "--shell", window}, env);
    // --shell prints lines such as WIDTH=1280, and the number after WIDTH= is taken.
    const int width = geometry.section("WIDTH=", 1).section('\n', 0, 0).toInt();
    // The click aims at width - 27: the 10 px margin plus half of the 34 px button puts the
    // pointer in the button's middle, at y 29.
    ASSERT_GT(width, 100);
    // The close button: last in the title bar, 34 px wide, 10 px from the right edge.
    run(xdotool, {"mousemove", "--window", window, QString::number(width - 27), "29", "click", "1"}, env);

    ASSERT_TRUE(app->waitForFinished(20000)) << "still running after the click";
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0);
    const QString errors = QString::fromUtf8(app->readAllStandardError());
    const int frameClosed = errors.indexOf("tool frame closed");
    const int engineGone = errors.indexOf("control destroyed");
    EXPECT_GE(frameClosed, 0) << errors.toStdString();
    // The frame's message must appear earlier on standard error than the control's.
    EXPECT_GT(engineGone, frameClosed) << errors.toStdString();
    server.kill();
    server.waitForFinished();
}
