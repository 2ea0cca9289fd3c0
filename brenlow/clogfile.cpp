#include "clogfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

namespace {

// A record is one line: each line break of a field (CR LF counting as one)
// becomes a separator, and trailing ones go.
QString oneLine(QString text) {
    static const QString lineBreak = QStringLiteral(R"((?:\r\n|[\r\n\v\f\x{85}\x{2028}\x{2029}]))");
    static const QRegularExpression breaks(lineBreak);
    static const QRegularExpression trailing(lineBreak + QStringLiteral("+$"));
    text.remove(trailing);
    text.replace(breaks, QStringLiteral(" | "));
    return text;
}

// A runaway field (a path of a hundred thousand characters) is cut, and
// says how long it was.
QString capped(const QString &text) {
    if (text.size() <= CLogFile::maxFieldLength)
        return text;
    return text.left(CLogFile::maxFieldLength) + QStringLiteral("\u2026 (%1 characters)").arg(text.size());
}

} // namespace

QByteArray CLogFile::formatLine(const logger::LogRecord &record) {
    const QString message = capped(oneLine(QString::fromStdWString(record.message)));
    const QString file = capped(oneLine(QString::fromStdString(record.file)));
    const QString time =
        QDateTime::fromSecsSinceEpoch(record.time).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QByteArray line = time.toUtf8();
    line += " L" + QByteArray::number(record.level) + ' ';
    line += file.toUtf8() + ':' + QByteArray::number(record.line) + ' ';
    line += message.toUtf8() + '\n';
    return line;
}
