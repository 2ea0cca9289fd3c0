#pragma once

#include "io/checkedfile.h"

#include <QFile>
#include <QString>

namespace cadengine {

// A file written under a short temporary name in its target folder and moved
// into place only when complete, so that a failed or cancelled write leaves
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
    // errno of the first write into the file that failed, 0 when none did.
    int writeFailure() const { return m_file.failure(); }
    QString tempPath() const { return m_file.fileName(); }
    QString target() const { return m_target; }

    // Flushes, syncs and closes the temporary file; every write that failed
    // before, and a failing flush, sync or close, fails it with the cause.
    bool finish(QString &error);
    // Moves the finished file into place (finishing it first if need be). An
    // existing target is replaced only when replace is true; otherwise it
    // stays and the commit fails.
    bool commit(bool replace, QString &error);
    void discard();

    // Temporary names start with this, so that a listing can leave them out.
    static QString tempPrefix() { return QStringLiteral(".cadengine-"); }
    // "Cannot write PATH: CAUSE", the cause being the system's words for errno.
    static QString failure(const QString &path, int error);

private:
    bool fail(const QString &message, QString &error);

    QString m_target;
    CheckedFile m_file;
    bool m_finished = false;
    bool m_committed = false;
};

} // namespace cadengine
