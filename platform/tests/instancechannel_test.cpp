/*
 * Exercises a listening InstanceChannel against the static send, both using one fixed name. Texts
 * must reach the receiver in order, be kept until a receiver is set, and use a private socket file
 * that replaces a stale leftover. Delivery relies on the event loop that the QTRY_* macros spin
 * while they wait.
 */
#include "instancechannel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const std::wstring name = L"VEXMOOR_CHANNEL_TEST";
} // namespace

TEST(InstanceChannel, HandsEachTextToTheReceiverInOrder) {
    InstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    QStringList texts;
    channel.setReceiver([&](const QString &text) { texts << text; });
    // Includes a semicolon, non-ASCII characters and an empty text; each must arrive unchanged.
    const QStringList sent = {"/d/plan.dxf", "/d/semi;colon.dxf", QString::fromUtf8("/d/图纸 1.dxf"), ""};
    for (const QString &text : sent) {
        ASSERT_TRUE(InstanceChannel::send(name, text));
        // Waits until this text has arrived before sending the next one. indexOf gives the right
        // count because all the texts differ.
        QTRY_COMPARE(texts.size(), sent.indexOf(text) + 1);
    }
    EXPECT_EQ(texts, sent);
}

TEST(InstanceChannel, KeepsTextsThatArriveBeforeTheReceiver) {
    InstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    // Watches the channel's own server for the connection that send makes.
    QSignalSpy connected(channel.findChild<QLocalServer *>(), &QLocalServer::newConnection);
    ASSERT_TRUE(InstanceChannel::send(name, "/d/early.dxf"));
    // Read and gone: the connection's socket is deleted once its text is kept.
    QTRY_VERIFY(connected.count() == 1 && channel.findChildren<QLocalSocket *>().isEmpty());
    QStringList texts;
    channel.setReceiver([&](const QString &text) { texts << text; });
    QTRY_COMPARE(texts, QStringList{"/d/early.dxf"});
}

TEST(InstanceChannel, TheSocketSitsBesideTheLockAndIsTheUsersOnly) {
    InstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    const QString path = InstanceChannel::socketPath(name);
    EXPECT_TRUE(path.endsWith("/VEXMOOR_CHANNEL_TEST.socket")) << path.toStdString();
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No group or other permission bit may be set on the socket.
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFile::Permissions());
}

TEST(InstanceChannel, ASocketFileLeftByAKilledInstanceIsReplaced) {
    const QString path = InstanceChannel::socketPath(name);
    {
        // An ordinary file at the socket path, like the one a killed instance would leave behind;
        // listen must still succeed over it.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    QStringList texts;
    channel.setReceiver([&](const QString &text) { texts << text; });
    ASSERT_TRUE(InstanceChannel::send(name, "/d/a.dxf"));
    QTRY_COMPARE(texts, QStringList{"/d/a.dxf"});
}

TEST(InstanceChannel, SendingWithoutARunningInstanceFails) {
    // No channel listens on this name, so send must return false.
    EXPECT_FALSE(InstanceChannel::send(L"VEXMOOR_NOBODY", "/d/a.dxf", 300));
}
