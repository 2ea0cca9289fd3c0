/*
 * Keeps the interface language as the config/language entry of start.ini beside the program, or of
 * a file set with setSettingsPath. Reading falls back to "en". Writing first checks that the file,
 * or its folder when the file is absent, is writable, so a failure can name the path. The choice
 * table maps each language code to the engine's language file name.
 */
#include "uilanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

namespace {
const QString key = QStringLiteral("config/language");
const QString fallback = QStringLiteral("en");

// A function-local static, so the override exists before its first use; empty means the default
// path.
QString &overridePath() {
    static QString path;
    return path;
}

// Reads and writes both set UTF-8, so a value is read back with the same encoding it was written
// in.
void useUtf8(QSettings &settings) {
    settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
}
} // namespace

const QVector<UiLanguage::Choice> &UiLanguage::choices() {
    static const QVector<Choice> all = {
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")},
        {QStringLiteral("zh"), QStringLiteral("中文"), QStringLiteral("Chinese")},
    };
    return all;
}

QString UiLanguage::settingsPath() {
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/start.ini");
}

void UiLanguage::setSettingsPath(const QString &path) {
    overridePath() = path;
}

QString UiLanguage::saved() {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    useUtf8(settings);
    return settings.value(key, fallback).toString();
}

bool UiLanguage::save(const QString &code, QString &error) {
    const QFileInfo file(settingsPath());
    // QSettings reports a read-only folder only as a vague access error.
    if (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable()) {
        error = QCoreApplication::translate("UiLanguage", "无法写入 %1。").arg(file.absoluteFilePath());
        return false;
    }
    QSettings settings(settingsPath(), QSettings::IniFormat);
    useUtf8(settings);
    settings.setValue(key, code);
    // sync writes at once, so that status() reports a failed write here rather than it going
    // unnoticed when settings is destroyed.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        error = QCoreApplication::translate("UiLanguage", "无法写入 %1。").arg(file.absoluteFilePath());
        return false;
    }
    return true;
}

QString UiLanguage::engineName(const QString &code) {
    for (const Choice &choice : choices()) {
        if (choice.code == code)
            return choice.engineName;
    }
    return QStringLiteral("English");
}
