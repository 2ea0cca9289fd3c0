#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QDatabase;

// A fresh data folder for the process (XDG_DATA_HOME) whose history store
// starts with the given number of rows, all older than any a benchmark
// writes. The previous folder and a fresh store come back on destruction.
class HistoryFolder {
public:
    explicit HistoryFolder(int rows);
    ~HistoryFolder();
    HistoryFolder(const HistoryFolder &) = delete;
    HistoryFolder &operator=(const HistoryFolder &) = delete;

    // Moves the drawing's time into the past. SQLite skips writing a row
    // that does not change, which a later session's record always does.
    void backdate(const QString &path);

    // What the store holds, read through the second connection, so that a
    // benchmark can tell that its writes took effect.
    int rows();
    QString newest();

private:
    void fill(int rows);

    QTemporaryDir m_dir;
    QByteArray m_savedDataHome;
    // A second connection beside the store's, as another process would have.
    std::unique_ptr<QDatabase> m_side;
};
