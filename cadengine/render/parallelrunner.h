#pragma once

#include "render/fileresult.h"

#include <functional>

namespace cadengine {

// Runs a numbered list of tasks on up to jobs threads at once and hands the
// results back on the calling thread in task order, each as soon as it and
// every one before it are done, so that what a caller prints or records
// does not depend on the number of threads. run() returns when all are
// delivered. With one job the tasks run on the calling thread itself.
class ParallelRunner {
public:
    using Task = std::function<FileResult(int index)>;
    using Deliver = std::function<void(int index, const FileResult &result)>;
    // How many tasks have finished, in any order; called on the calling thread.
    using Progress = std::function<void(int finished)>;

    explicit ParallelRunner(int jobs);
    int jobs() const { return m_jobs; }

    // task runs on the worker threads and must not throw.
    void run(int count, const Task &task, const Deliver &deliver, const Progress &progress = {}) const;

private:
    void runHere(int count, const Task &task, const Deliver &deliver, const Progress &progress) const;
    void runOnThreads(int count, const Task &task, const Deliver &deliver, const Progress &progress) const;

    int m_jobs;
};

} // namespace cadengine
