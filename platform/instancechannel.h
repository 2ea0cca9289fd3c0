#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

// Lets a later start of the program hand its command-line text to the
// instance that already runs: a local socket beside the single-instance
// lock, in the user's runtime folder, open to this user only. One message
// per connection: UTF-8 text, ended by closing the connection.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const std::wstring &name, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening; only the holder of the instance lock may call it.
    bool listen();
    // Texts that arrived before a receiver was set are handed to it at once.
    void setReceiver(std::function<void(const QString &)> receiver);

    // Hands the text to the running instance, trying for up to timeoutMs
    // while that instance may still be starting. False when nobody took it.
    static bool send(const std::wstring &name, const QString &text, int timeoutMs = 5000);
    static QString socketPath(const std::wstring &name);

private:
    void accept();
    void finish(QLocalSocket *socket);
    void deliver(const QString &text);

    QString m_path;
    QLocalServer *m_server;
    QStringList m_pending;
    std::function<void(const QString &)> m_receiver;
};
