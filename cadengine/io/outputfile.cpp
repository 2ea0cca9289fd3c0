#include "io/outputfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace cadengine {

OutputFile::OutputFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath()) {}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(QString &error) {
    const QFileInfo info(m_target);
    if (!QDir().mkpath(info.absolutePath())) {
        error = QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral("%1%2.%3.part")
                                 .arg(tempPrefix(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_file.setFileName(info.absoluteDir().filePath(name));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (QFileInfo::exists(m_file.fileName()))
            continue;
        break;
    }
    error = QStringLiteral("Cannot write into %1: %2").arg(info.absolutePath(), m_file.errorString());
    return false;
}

bool OutputFile::commit(bool replace, QString &error) {
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot write %1: %2").arg(m_target, m_file.errorString());
        discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_file.fileName());
    const QByteArray to = QFile::encodeName(m_target);
    int failure = 0;
    if (replace) {
        failure = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    } else if (::link(from.constData(), to.constData()) == 0) {
        // A hard link fails when the target exists, which no check made before could promise.
        ::unlink(from.constData());
    } else {
        failure = errno;
        if (failure != EEXIST && !QFileInfo::exists(m_target)) // a file system without hard links
            failure = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (failure != 0) {
        error = failure == EEXIST ? QStringLiteral("%1 exists already; not overwritten").arg(m_target)
                                  : QStringLiteral("Cannot write %1: %2")
                                        .arg(m_target, QString::fromLocal8Bit(strerror(failure)));
        discard();
        return false;
    }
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
