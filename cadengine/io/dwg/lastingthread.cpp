/*
 * Keeps one detached worker thread for the whole process and runs each job on it while the caller
 * waits. run holds a caller mutex so only one job is in flight, sets the job pointer under the
 * worker's mutex, notifies, and waits for done. The pointer refers to the caller's function
 * object, which stays valid because run does not return before done is set.
 */
#include "io/dwg/lastingthread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace cadengine {

namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()> *work = nullptr;
    bool done = false;

    Worker() {
        std::thread([this] { loop(); }).detach();
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The wait releases the mutex; the job then runs with it held, while run's caller is
            // blocked waiting for done.
            changed.wait(lock, [this] { return work && !done; });
            (*work)();
            done = true;
            changed.notify_all();
        }
    }
};

// Never destroyed: the thread may still wait on it while the process exits.
Worker &worker() {
    static Worker *instance = new Worker;
    return *instance;
}

std::mutex &callers() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

void LastingThread::run(const std::function<void()> &work) {
    std::lock_guard<std::mutex> one(callers());
    Worker &w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.work = &work;
    w.done = false;
    w.changed.notify_all();
    w.changed.wait(lock, [&] { return w.done; });
    // Cleared under the lock, so the worker cannot see a pointer to a function object that is
    // gone.
    w.work = nullptr;
}

} // namespace cadengine
