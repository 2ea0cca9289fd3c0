#pragma once

#include "qdtaproduct.h"

#include <QObject>
#include <QString>

// The local account of this user: the nickname signed in now and the one
// remembered in the library's settings file for the next start.
class QUser : public QObject {
    Q_OBJECT
public:
    static QUser *Instance();

    void setProduct(const QDtaProduct &product);
    const QDtaProduct &product() const;

    bool online() const;
    QString nickname() const;

    // The remembered account, empty when none.
    QString storedNickname() const;
    // Signs in and remembers the account; false for a blank nickname.
    bool signIn(const QString &nickname);
    // Signs out and forgets the remembered account.
    void signOut();

    // $XDG_CONFIG_HOME/vexmoor/brenlow.ini
    static QString settingsPath();

private:
    QUser() = default;

    QDtaProduct m_product;
    QString m_nickname;
};
