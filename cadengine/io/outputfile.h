#pragma once

#include <QFile>
#include <QString>

namespace cadengine {

// A file written under a temporary name in its target folder and moved into
// place only when complete, so that a failed or cancelled write leaves
// nothing behind and never a half-written file under the real name.
class OutputFile {
public:
    explicit OutputFile(const QString &target);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Creates the temporary file beside the target.
    bool open(QString &error);
    QFile &device() { return m_file; }
    QString tempPath() const { return m_file.fileName(); }
    QString target() const { return m_target; }

    // Moves the finished file into place. An existing target is replaced only when
    // replace is true; otherwise it stays and the commit fails.
    bool commit(bool replace, QString &error);
    void discard();

    // Temporary names start with this, so that a listing can leave them out.
    static QString tempPrefix() { return QStringLiteral(".cadengine-"); }

private:
    QString m_target;
    QFile m_file;
    bool m_committed = false;
};

} // namespace cadengine
