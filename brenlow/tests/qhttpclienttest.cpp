/*
 * Tests the QHttpClient singleton's worker pool. start(n) launches n workers only when none are
 * running, post queues a job and returns false when stopped, and close stops the workers and may
 * be called again. Both tests share the one instance, so each closes it before ending.
 */
#include "qhttpclient.h"

#include <QThread>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs a job on the client and waits for the thread it ran on.
QThread *runOnWorker(QHttpClient *client) {
    // The promise is held by shared_ptr so that the job's copy keeps it alive even if the wait
    // times out and this function returns first.
    auto done = std::make_shared<std::promise<QThread *>>();
    std::future<QThread *> ran = done->get_future();
    if (!client->post([done] { done->set_value(QThread::currentThread()); }))
        return nullptr;
    // The 10-second bound turns a stuck pool into a failed check instead of a hung test.
    if (ran.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return nullptr;
    return ran.get();
}

} // namespace

TEST(QHttpClientTest, StartRunsWorkersAndCloseStopsThem) {
    QHttpClient *client = QHttpClient::Instance();
    EXPECT_EQ(client, QHttpClient::Instance());
    // Zero workers starts nothing, so the client is still not running.
    client->start(0);
    EXPECT_FALSE(client->isRunning());

    client->start(3);
    EXPECT_TRUE(client->isRunning());
    EXPECT_EQ(client->workerCount(), 3);
    // start while running is ignored, so the count stays at 3.
    client->start(5); // already running
    EXPECT_EQ(client->workerCount(), 3);
    QThread *worker = runOnWorker(client);
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, QThread::currentThread());

    client->close();
    EXPECT_FALSE(client->isRunning());
    EXPECT_EQ(client->workerCount(), 0);
    EXPECT_FALSE(client->post([] {}));
    client->close(); // twice is harmless
}

TEST(QHttpClientTest, RestartsAndSurvivesAFailingJob) {
    QHttpClient *client = QHttpClient::Instance();
    client->start(1);
    ASSERT_EQ(client->workerCount(), 1);
    // With one worker, the later job can only run if that same thread survived the exception
    // thrown by this job.
    EXPECT_TRUE(client->post([] { throw std::runtime_error("unreachable host"); }));
    EXPECT_NE(runOnWorker(client), nullptr);
    client->close();
    EXPECT_FALSE(client->isRunning());
}
