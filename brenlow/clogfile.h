#pragma once

#include "logger.h"

#include <QFile>
#include <QString>
#include <mutex>

// The log file behind the default logger: one line per record, flushed at
// once so that the last record before a crash is on disk.
class CLogFile {
public:
    explicit CLogFile(const QString &path);
    ~CLogFile();
    CLogFile(const CLogFile &) = delete;
    CLogFile &operator=(const CLogFile &) = delete;

    bool isOpen() const;
    const QString &path() const { return m_path; }
    void write(const logger::LogRecord &record);

    // "<yyyy-MM-ddTHH:mm:ss> L<level> <file>:<line> <message>\n" in local
    // time. Line breaks inside a field become " | "; a field longer than
    // maxFieldLength characters is cut there and ends with an ellipsis and
    // its length.
    static QByteArray formatLine(const logger::LogRecord &record);

    static constexpr int maxFieldLength = 4096;

private:
    QString m_path;
    QFile m_file;
    std::mutex m_mutex;
};
