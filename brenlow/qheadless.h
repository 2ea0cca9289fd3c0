#pragma once

#include <QString>

// Running without a person (BRENLOW_NONINTERACTIVE=1): dialogs and popups
// report their text to the log and standard error instead of waiting.
class QHeadless {
public:
    static bool active();
    // The nickname a headless sign-in uses (BRENLOW_NICKNAME), empty when unset.
    static QString presetNickname();
    // Logs "<what>: <text>" at level and echoes it to standard error.
    static void report(int level, const QString &what, const QString &text);
};
