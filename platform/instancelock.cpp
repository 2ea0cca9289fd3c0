#include "instancelock.h"

#include <QDir>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static std::string runtimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime.toStdString();
    // Without a runtime folder the temp folder is shared by all users.
    const QString fallback = QDir::tempPath() + QStringLiteral("/vexmoor-%1").arg(getuid());
    return fallback.toStdString();
}

std::string InstanceLock::lockPath(const std::wstring &name) {
    return runtimeFolder() + "/" + QString::fromStdWString(name).toStdString() + ".lock";
}

InstanceLock::Result InstanceLock::acquire(const std::wstring &name) {
    QDir().mkpath(QString::fromStdString(runtimeFolder()));
    // O_CLOEXEC: a lock inherited by a child would outlive this process.
    const int fd = ::open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Result::Created; // fd stays open, and the lock held, until the process ends
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::AlreadyExists : Result::Failed;
}
