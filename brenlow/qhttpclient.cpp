/*
 * Runs posted jobs on a pool of worker threads that share one deque, guarded by m_mutex, with
 * m_wake waking idle workers. start spawns the threads, post appends a job and wakes one worker,
 * and close sets m_stopping, drops queued jobs, wakes every worker and joins them. m_lifecycle
 * keeps start and close from interleaving, so close cannot miss threads that a concurrent start is
 * creating.
 */
#include "qhttpclient.h"

#include "logger.h"

#include <QThread>
#include <exception>

QHttpClient *QHttpClient::Instance() {
    static QHttpClient client;
    return &client;
}

QHttpClient::~QHttpClient() {
    close();
}

void QHttpClient::start(int workers) {
    QMutexLocker lifecycle(&m_lifecycle);
    QMutexLocker lock(&m_mutex);
    if (!m_workers.empty() || workers < 1)
        return;
    m_stopping = false;
    for (int i = 0; i < workers; ++i) {
        m_workers.emplace_back(QThread::create([this] { work(); }));
        m_workers.back()->setObjectName(QStringLiteral("brenlow-http-%1").arg(i));
        m_workers.back()->start();
    }
}

void QHttpClient::close() {
    QMutexLocker lifecycle(&m_lifecycle);
    std::vector<std::unique_ptr<QThread>> workers;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_jobs.clear();
        // The workers are moved out under the lock but joined after it is released, because each
        // worker needs m_mutex to see m_stopping and return.
        workers.swap(m_workers);
        m_wake.wakeAll();
    }
    for (auto &worker : workers)
        worker->wait();
}

bool QHttpClient::isRunning() const {
    QMutexLocker lock(&m_mutex);
    return !m_workers.empty();
}

int QHttpClient::workerCount() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_workers.size());
}

bool QHttpClient::post(std::function<void()> job) {
    QMutexLocker lock(&m_mutex);
    if (m_workers.empty() || !job)
        return false;
    m_jobs.push_back(std::move(job));
    m_wake.wakeOne();
    return true;
}

void QHttpClient::work() {
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_stopping && m_jobs.empty())
            m_wake.wait(&m_mutex);
        // Checked before taking a job, so a stop wins even when jobs are still queued.
        if (m_stopping)
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Unlocked while the job runs, so post and the other workers are not blocked by it.
        lock.unlock();
        run(job);
        lock.relock();
    }
}

void QHttpClient::run(const std::function<void()> &job) {
    // A failing job must not take its worker down with it.
    try {
        job();
    } catch (const std::exception &error) {
        BRENLOW_LOG(1, L"http job failed: %s", error.what());
    } catch (...) {
        BRENLOW_LOG(1, L"http job failed");
    }
}
