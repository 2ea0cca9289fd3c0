#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QThread;

// The process's one background client: a set of worker threads that run
// queued jobs. It reaches no network by itself.
class QHttpClient {
public:
    static QHttpClient *Instance();

    // Starts that many worker threads; does nothing while already running or for workers < 1.
    void start(int workers);
    // Stops the workers and waits for them: a job already running finishes, queued ones are dropped.
    void close();
    bool isRunning() const;
    int workerCount() const;

    // Queues a job for a worker; false when the client is not running.
    bool post(std::function<void()> job);

    ~QHttpClient();
    QHttpClient(const QHttpClient &) = delete;
    QHttpClient &operator=(const QHttpClient &) = delete;

private:
    QHttpClient() = default;
    void work();
    static void run(const std::function<void()> &job);

    QMutex m_lifecycle; // serialises start and close
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::unique_ptr<QThread>> m_workers;
    bool m_stopping = false;
};
