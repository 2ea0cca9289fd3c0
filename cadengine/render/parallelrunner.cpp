#include "render/parallelrunner.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace cadengine {

namespace {

// What the workers and the delivering thread share.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<FileResult>> results;
    int next = 0;
    int finished = 0;
};

void work(Shared &shared, const ParallelRunner::Task &task) {
    const int count = int(shared.results.size());
    for (;;) {
        int index;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (shared.next >= count)
                return;
            index = shared.next++;
        }
        FileResult result = task(index);
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.results[size_t(index)] = std::move(result);
            ++shared.finished;
        }
        shared.changed.notify_one();
    }
}

// Hands the results on in task order as they come in, until all are handed on.
void deliverInOrder(Shared &shared, const ParallelRunner::Deliver &deliver,
                    const ParallelRunner::Progress &progress) {
    const int count = int(shared.results.size());
    int delivered = 0, reported = 0;
    while (delivered < count) {
        std::vector<std::pair<int, FileResult>> ready;
        int finished;
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.changed.wait(lock, [&] { return shared.finished > reported; });
            finished = shared.finished;
            for (; delivered < count && shared.results[size_t(delivered)]; ++delivered) {
                ready.emplace_back(delivered, std::move(*shared.results[size_t(delivered)]));
                shared.results[size_t(delivered)].reset();
            }
        }
        // Outside the lock: what the caller does with a result must not hold up the workers.
        reported = finished;
        if (progress)
            progress(finished);
        for (const auto &item : ready)
            deliver(item.first, item.second);
    }
}

} // namespace

ParallelRunner::ParallelRunner(int jobs) : m_jobs(qMax(1, jobs)) {}

void ParallelRunner::run(int count, const Task &task, const Deliver &deliver,
                         const Progress &progress) const {
    if (m_jobs == 1 || count <= 1)
        runHere(count, task, deliver, progress);
    else
        runOnThreads(count, task, deliver, progress);
}

void ParallelRunner::runHere(int count, const Task &task, const Deliver &deliver,
                             const Progress &progress) const {
    for (int i = 0; i < count; ++i) {
        const FileResult result = task(i);
        if (progress)
            progress(i + 1);
        deliver(i, result);
    }
}

void ParallelRunner::runOnThreads(int count, const Task &task, const Deliver &deliver,
                                  const Progress &progress) const {
    Shared shared;
    shared.results.resize(size_t(count));
    // A pool of its own: the global one may be busy with, or sized for, other work.
    QThreadPool pool;
    const int threads = qMin(m_jobs, count);
    pool.setMaxThreadCount(threads);
    for (int t = 0; t < threads; ++t)
        pool.start([&shared, &task] { work(shared, task); });
    try {
        deliverInOrder(shared, deliver, progress);
    } catch (...) {
        // The workers use what lives on this stack: they stop taking tasks and are waited for.
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.next = count;
        }
        pool.waitForDone();
        throw;
    }
    pool.waitForDone();
}

} // namespace cadengine
