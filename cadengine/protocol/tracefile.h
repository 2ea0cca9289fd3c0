#pragma once

#include <QByteArray>
#include <QString>

namespace cadengine {

// Appends the engine's traffic to the file named by CADENGINE_TRACE: per
// record a line "<kind> <byte count>", the UTF-8 bytes exactly, one newline.
// Each record is opened, written and closed on its own, so a killed process
// leaves only complete records behind.
class TraceFile {
public:
    explicit TraceFile(const QString &path = QString());

    static TraceFile fromEnvironment();

    bool isEnabled() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    void write(const char *kind, const QString &text) const;

private:
    QString m_path;
};

} // namespace cadengine
