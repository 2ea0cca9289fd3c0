#pragma once

#include "document/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A file in the engine's data folder (inside the test profile) for as long
// as it lives, so tests leave the folder as they found it.
class ScopedDataFile {
public:
    ScopedDataFile(const QString &relative, const QByteArray &content)
        : m_path(cadengine::DataFolder::path() + relative) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    ~ScopedDataFile() { QFile::remove(m_path); }
    ScopedDataFile(const ScopedDataFile &) = delete;
    ScopedDataFile &operator=(const ScopedDataFile &) = delete;

    QString path() const { return m_path; }

private:
    QString m_path;
};
