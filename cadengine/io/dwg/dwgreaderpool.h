#pragma once

#include "io/dwg/dwgreaderprocess.h"

#include <QList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace cadengine {

// Up to size() DWG reader processes, each started on first need and kept for
// the pool's life, so that N jobs reading at once have N readers and a batch
// pays Node.js's start once per reader, not once per drawing. Safe to use
// from any thread; a caller waits while every reader is busy.
class DwgReaderPool {
public:
    explicit DwgReaderPool(int size = 1);
    ~DwgReaderPool();
    DwgReaderPool(const DwgReaderPool &) = delete;
    DwgReaderPool &operator=(const DwgReaderPool &) = delete;

    // The session's pool (the GUI's, or one cadconvert run's), of size 1 until set otherwise.
    static DwgReaderPool &shared();

    int size() const;
    // Readers beyond a smaller size end as they come free.
    void setSize(int size);

    // Reads one drawing with a reader running script under node, replacing an idle reader
    // that runs something else (a test's fake reader, another Node.js).
    DwgReaderOutcome read(const QString &node, const QString &script, const QString &dwgPath,
                          int timeLimitMs);

    // The processes running now, for tests and diagnostics.
    QList<pid_t> pids() const;
    // Ends every idle reader (they start again when needed).
    void stopIdle();

private:
    std::unique_ptr<DwgReaderProcess> acquire(const QString &node, const QString &script);
    void release(std::unique_ptr<DwgReaderProcess> reader);

    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<DwgReaderProcess>> m_idle;
    QList<DwgReaderProcess *> m_busy;
    int m_size;
};

} // namespace cadengine
