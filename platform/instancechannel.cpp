/*
 * Passes one text per connection from a later start of the program to the running one, over a
 * local socket next to the instance lock file. The server accepts only peers with this user's id,
 * collects each connection's bytes until the peer disconnects, and hands the text to the receiver.
 * Texts that arrive before setReceiver are queued. send is the client side and retries the
 * connection until its timeout runs out.
 */
#include "instancechannel.h"

#include "instancelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// A command line is short; anything longer is not ours.
const qint64 maxMessage = 64 * 1024;

// The runtime folder is the user's own, but a socket there could still be
// reached through a looser folder: check who is on the other end.
bool sameUser(const QLocalSocket *socket) {
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    // If the peer credentials cannot be read, the connection is rejected just like one from
    // another user.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}
} // namespace

InstanceChannel::InstanceChannel(const std::wstring &name, QObject *parent)
    : QObject(parent), m_path(socketPath(name)), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath(const std::wstring &name) {
    const QFileInfo lock(QString::fromStdString(InstanceLock::lockPath(name)));
    // Replaces the lock file's last suffix: "app.lock" gives "app.socket" in the same folder.
    return lock.absolutePath() + QLatin1Char('/') + lock.completeBaseName() + QLatin1String(".socket");
}

bool InstanceChannel::listen() {
    // A socket file left by an instance that was killed; the lock says none runs now.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLocalServer::removeServer(m_path);
    return m_server->listen(m_path);
}

void InstanceChannel::setReceiver(std::function<void(const QString &)> receiver) {
    m_receiver = std::move(receiver);
    // The queue is emptied before delivery, so each pending text reaches the receiver once and in
    // arrival order.
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString &text : pending)
        deliver(text);
}

void InstanceChannel::accept() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Delivery waits for the disconnect, because closing the connection marks the end of the
        // message.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [socket] {
            // A peer that has sent more than maxMessage bytes is cut off, so its input is not
            // buffered without limit.
            if (socket->bytesAvailable() > maxMessage)
                socket->abort();
        });
        // A peer that hung up before these connections were made would never trigger the
        // disconnected handler, so its data is read now.
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void InstanceChannel::finish(QLocalSocket *socket) {
    const QByteArray data = socket->readAll();
    socket->deleteLater();
    // Longer data is dropped as a whole, not truncated.
    if (data.size() <= maxMessage)
        deliver(QString::fromUtf8(data));
}

void InstanceChannel::deliver(const QString &text) {
    if (m_receiver)
        m_receiver(text);
    else
        m_pending << text;
}

bool InstanceChannel::send(const std::wstring &name, const QString &text, int timeoutMs) {
    const QString path = socketPath(name);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(1000)) {
            socket.write(text.toUtf8());
            // The text counts as written if the flush finished in time or nothing was left in the
            // buffer.
            const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return written;
        }
        // The running instance may not be listening yet.
        if (clock.elapsed() >= timeoutMs)
            return false;
        // Each failed attempt can spend up to a second in waitForConnected plus this pause, so the
        // total wait can exceed timeoutMs by about that much.
        QThread::msleep(100);
    }
}
