#include "clogfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

CLogFile::CLogFile(const QString &path) : m_path(path), m_file(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

CLogFile::~CLogFile() {
    m_file.close();
}

bool CLogFile::isOpen() const {
    return m_file.isOpen();
}

void CLogFile::write(const logger::LogRecord &record) {
    const QByteArray line = formatLine(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file.isOpen()) {
        m_file.write(line);
        m_file.flush();
    }
    if (record.level < 2) {
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
}

QByteArray CLogFile::formatLine(const logger::LogRecord &record) {
    QString message = QString::fromStdWString(record.message);
    message.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    message.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString time =
        QDateTime::fromSecsSinceEpoch(record.time).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QByteArray line = time.toUtf8();
    line += " L" + QByteArray::number(record.level) + ' ';
    line += QByteArray::fromStdString(record.file) + ':' + QByteArray::number(record.line) + ' ';
    line += message.toUtf8() + '\n';
    return line;
}
