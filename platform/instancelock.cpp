#include "instancelock.h"

#include <QDir>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasRuntimeFolder() {
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
}

std::string fileName(const std::wstring &name) {
    return QString::fromStdWString(name).toStdString() + ".lock";
}

std::string failure(const std::string &what, const std::string &path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// Opens the folder without following a link and makes sure it is ours. In
// the shared temp folder another user could have made it first, to hold
// the lock for us or to make us create files where they choose.
int openOwnFolder(const std::string &path, std::string &error) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = failure("cannot create the lock folder", path, errno);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = failure("cannot open the lock folder (not a folder, or a link)", path, errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        error = "the lock folder " + path + " belongs to another user";
        ::close(fd);
        return -1;
    }
    // Earlier versions made the temp-folder one readable by all.
    if (!hasRuntimeFolder() && (info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = failure("cannot make the lock folder private", path, errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int openLockFile(int folder, const std::string &name, std::string &error) {
    // O_CLOEXEC: a lock inherited by a child would outlive this process.
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = failure("cannot open the lock file", name, errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the lock file " + name + " is not a plain file";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string InstanceLock::folder() {
    if (hasRuntimeFolder())
        return qgetenv("XDG_RUNTIME_DIR").toStdString();
    // Without a runtime folder the temp folder is shared by all users.
    return (QDir::tempPath() + QStringLiteral("/vexmoor-%1").arg(::getuid())).toStdString();
}

std::string InstanceLock::lockPath(const std::wstring &name) {
    return folder() + "/" + fileName(name);
}

InstanceLock::Result InstanceLock::acquire(const std::wstring &name, std::string *error) {
    std::string why;
    const int dir = openOwnFolder(folder(), why);
    const int fd = dir < 0 ? -1 : openLockFile(dir, fileName(name), why);
    if (dir >= 0)
        ::close(dir);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Result::Created; // fd stays open, and the lock held, until the process ends
    if (fd >= 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK)
            return Result::AlreadyExists;
        why = failure("cannot lock", lockPath(name), lockError);
    }
    if (error)
        *error = why;
    return Result::Failed;
}
