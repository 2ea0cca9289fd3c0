#include "io/outputfile.h"

#include "document/languagefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cadengine {

namespace {

// Data a file system only reports as lost at sync time (NFS, a full disk with delayed allocation).
int syncFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result == EINVAL || result == EROFS ? 0 : result; // nothing to sync on such files
}

} // namespace

OutputFile::OutputFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath()) {}

OutputFile::~OutputFile() {
    discard();
}

QString OutputFile::failure(const QString &path, int error) {
    return lngText("Results/NoWrite").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The temporary name does not repeat the target's, so a target name near the
// file system's limit of 255 bytes still gets a temporary one.
bool OutputFile::open(QString &error) {
    const QFileInfo info(m_target);
    if (!QDir().mkpath(info.absolutePath())) {
        error = lngText("Results/NoFolder").arg(info.absolutePath());
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral("%1%2.part")
                                 .arg(tempPrefix())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_file.setFileName(info.absoluteDir().filePath(name));
        if (m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (QFileInfo::exists(m_file.fileName()))
            continue;
        break;
    }
    error = lngText("Results/NoWriteInto").arg(info.absolutePath(), m_file.errorString());
    m_file.setFileName(QString());
    return false;
}

bool OutputFile::fail(const QString &message, QString &error) {
    error = message;
    discard();
    return false;
}

bool OutputFile::finish(QString &error) {
    if (m_finished)
        return true;
    if (m_file.fileName().isEmpty())
        return fail(QStringLiteral("Cannot write %1: the file was not opened").arg(m_target), error);
    if (m_file.failure() != 0)
        return fail(failure(m_target, m_file.failure()), error);
    // QFile keeps the first write error until close, which clears it when the last flush works.
    if (m_file.isOpen() && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
        return fail(lngText("Results/NoWrite").arg(m_target, m_file.errorString()), error);
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        return fail(lngText("Results/NoWrite").arg(m_target, m_file.errorString()), error);
    if (const int synced = syncFile(m_file.fileName()))
        return fail(failure(m_target, synced), error);
    m_finished = true;
    return true;
}

bool OutputFile::commit(bool replace, QString &error) {
    if (!finish(error))
        return false;
    const QByteArray from = QFile::encodeName(m_file.fileName());
    const QByteArray to = QFile::encodeName(m_target);
    int failed = 0;
    if (replace) {
        failed = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    } else if (::link(from.constData(), to.constData()) == 0) {
        // A hard link fails when the target exists, which no check made before could promise.
        ::unlink(from.constData());
    } else {
        failed = errno;
        if (failed != EEXIST && !QFileInfo::exists(m_target)) // a file system without hard links
            failed = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (failed != 0)
        return fail(failed == EEXIST ? lngText("Results/NotOverwritten").arg(m_target)
                                     : failure(m_target, failed),
                    error);
    m_committed = true;
    return true;
}

void OutputFile::discard() {
    if (m_committed || m_file.fileName().isEmpty())
        return;
    m_file.close();
    QFile::remove(m_file.fileName());
    m_file.setFileName(QString());
}

} // namespace cadengine
