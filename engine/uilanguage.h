#pragma once

#include <QString>
#include <QVector>

// The user-interface language kept in "start.ini" beside the program. It is
// read once at start-up; a choice saved here shows at the next start.
class UiLanguage {
public:
    struct Choice {
        QString code;       // "en", "zh": the translation file's suffix
        QString nativeName; // as the language calls itself
        QString engineName; // the engine's language file
    };

    static const QVector<Choice> &choices();
    static QString settingsPath();
    // Another file in place of start.ini (tests); empty restores it.
    static void setSettingsPath(const QString &path);
    // The saved language; "en" without a file or an entry.
    static QString saved();
    // Writes the language; false with the reason when the file cannot be written.
    static bool save(const QString &code, QString &error);
    // The engine's language file for a language code; English for an unknown one.
    static QString engineName(const QString &code);
};
