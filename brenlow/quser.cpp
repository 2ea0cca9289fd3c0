/*
 * Keeps the signed-in nickname in memory and mirrors it in an INI file under the config path,
 * under the key account/nickname. Each read or write opens its own QSettings on that file. online
 * only means the in-memory nickname is non-empty, while storedNickname reads the file
 * independently of it.
 */
#include "quser.h"

#include "cglobal.h"

#include <QSettings>

namespace {

const QString nicknameKey = QStringLiteral("account/nickname");

// Keeps Chinese nicknames readable in the file.
void useUtf8(QSettings &settings) {
    settings.setIniCodec("UTF-8");
}

} // namespace

QUser *QUser::Instance() {
    static QUser user;
    return &user;
}

void QUser::setProduct(const QDtaProduct &product) {
    m_product = product;
}

const QDtaProduct &QUser::product() const {
    return m_product;
}

bool QUser::online() const {
    return !m_nickname.isEmpty();
}

QString QUser::nickname() const {
    return m_nickname;
}

QString QUser::storedNickname() const {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    useUtf8(settings);
    return settings.value(nicknameKey).toString().trimmed();
}

bool QUser::signIn(const QString &nickname) {
    // A nickname of whitespace only counts as blank and leaves both memory and the file unchanged.
    const QString name = nickname.trimmed();
    if (name.isEmpty())
        return false;
    m_nickname = name;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    useUtf8(settings);
    settings.setValue(nicknameKey, name);
    return true;
}

void QUser::signOut() {
    m_nickname.clear();
    QSettings settings(settingsPath(), QSettings::IniFormat);
    useUtf8(settings);
    // The memory is cleared even when the file held no nickname.
    settings.remove(nicknameKey);
}

QString QUser::settingsPath() {
    return CGlobal::getConfigPath() + QLatin1String("brenlow.ini");
}
