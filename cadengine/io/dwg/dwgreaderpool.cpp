/*
 * Lends reader processes to callers one at a time, under one mutex and one condition variable.
 * acquire waits until fewer than m_size readers are busy, then reuses an idle reader running the
 * same node and script or starts a new one, and records it in m_busy. release puts the reader back
 * on the idle list only while idle plus busy stay under the size; otherwise the reader is
 * destroyed. Changes that can free capacity notify m_freed.
 */
#include "io/dwg/dwgreaderpool.h"

#include "io/jobcount.h"

#include <algorithm>

namespace cadengine {

// A size below 1 is raised to 1, so acquire can always make progress.
DwgReaderPool::DwgReaderPool(int size) : m_size(qMax(1, size)) {}

DwgReaderPool::~DwgReaderPool() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Lent readers are held by callers outside the lock, so the destructor waits for all of them
    // to return before ending the idle ones.
    m_freed.wait(lock, [this] { return m_busy.isEmpty(); });
    m_idle.clear();
}

DwgReaderPool &DwgReaderPool::shared() {
    // Never destroyed: its readers end with the process (their parent-death signal).
    // One reader per job, so that parallel conversions never wait for one another.
    static DwgReaderPool *pool = new DwgReaderPool(JobCount::current());
    return *pool;
}

int DwgReaderPool::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_size;
}

void DwgReaderPool::setSize(int size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_size = qMax(1, size);
    // Shrinking trims idle readers to what the new size leaves beside the busy ones: size 2 with 1
    // busy and 3 idle keeps 1 idle. Busy readers beyond the size end in release, and notifying
    // wakes waiters when the size grows.
    const size_t spare = size_t(qMax(0, m_size - m_busy.size()));
    if (m_idle.size() > spare)
        m_idle.resize(spare);
    m_freed.notify_all();
}

QList<pid_t> DwgReaderPool::pids() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<pid_t> list;
    for (const auto &reader : m_idle) {
        if (reader->pid() > 0)
            list << reader->pid();
    }
    for (const DwgReaderProcess *reader : m_busy) {
        if (reader->pid() > 0)
            list << reader->pid();
    }
    return list;
}

void DwgReaderPool::stopIdle() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.clear();
}

DwgReaderOutcome DwgReaderPool::read(const QString &node, const QString &script, const QString &dwgPath,
                                     int timeLimitMs) {
    std::unique_ptr<DwgReaderProcess> reader = acquire(node, script);
    DwgReaderOutcome outcome = reader->read(dwgPath, timeLimitMs);
    release(std::move(reader));
    return outcome;
}

std::unique_ptr<DwgReaderProcess> DwgReaderPool::acquire(const QString &node, const QString &script) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [this] { return m_busy.size() < m_size; });
    auto same = std::find_if(m_idle.begin(), m_idle.end(),
                             [&](const auto &reader) { return reader->runs(node, script); });
    std::unique_ptr<DwgReaderProcess> reader;
    if (same != m_idle.end()) {
        reader = std::move(*same);
        m_idle.erase(same);
    } else {
        // Keep the pool's count: an idle reader of another script gives way.
        if (!m_idle.empty() && int(m_idle.size()) + m_busy.size() >= m_size)
            m_idle.erase(m_idle.begin());
        reader = std::make_unique<DwgReaderProcess>(node, script);
    }
    m_busy << reader.get();
    return reader;
}

void DwgReaderPool::release(std::unique_ptr<DwgReaderProcess> reader) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busy.removeOne(reader.get());
    // With the pool full or shrunk, the reader is not kept and ends with reader.
    if (int(m_idle.size()) + m_busy.size() < m_size)
        m_idle.push_back(std::move(reader));
    m_freed.notify_all();
}

} // namespace cadengine
