// The pieces of a parallel batch: the runner that keeps results in input
// order, the CSV report and the progress estimate.

#include "render/conversionreport.h"
#include "render/parallelrunner.h"
#include "render/progressestimate.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

using namespace cadengine;

namespace {

// The input is the index as text, so a consumer can tell which task a result came from.
FileResult named(int index) {
    FileResult result;
    result.input = QString::number(index);
    result.status = FileResult::Done;
    return result;
}

} // namespace

TEST(ParallelRunner, DeliversInInputOrderOnTheCallingThreadWhateverOrderTasksFinishIn) {
    constexpr int count = 4;
    // Each task waits for the one after it, so they finish last to first.
    std::vector<QSemaphore> later(count);
    // Only the last task may start, and each task releases the one before it, so they finish in
    // the order 3, 2, 1, 0. This needs all four running at once, which is why there are as many
    // jobs as tasks.
    later[count - 1].release();
    std::vector<int> order, progress;
    bool onCaller = true;
    QThread *caller = QThread::currentThread();
    ParallelRunner(count).run(
        count,
        [&](int index) {
            later[size_t(index)].acquire();
            if (index > 0)
                later[size_t(index - 1)].release();
            return named(index);
        },
        [&](int index, const FileResult &result) {
            // Latches to false if any delivery happens off the thread that called run.
            onCaller = onCaller && QThread::currentThread() == caller;
            EXPECT_EQ(result.input, QString::number(index));
            order.push_back(index);
        },
        [&](int finished) { progress.push_back(finished); });
    // Though the tasks finished last to first, results arrive 0, 1, 2, 3.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(onCaller);
    ASSERT_FALSE(progress.empty());
    // The last progress report equals the task count, and reports never go down.
    EXPECT_EQ(progress.back(), count);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(ParallelRunner, RunsEveryTaskOnceWithAnyNumberOfJobs) {
    // The job counts fall below, at and above the task counts, and zero tasks is included.
    for (const int jobs : {1, 2, 3, 16}) {
        for (const int count : {0, 1, 2, 25}) {
            // The counters are atomic because tasks may run on several threads at once.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::vector<int> order;
            QThread *caller = QThread::currentThread();
            std::atomic<int> elsewhere{0};
            ParallelRunner(jobs).run(
                count,
                [&](int index) {
                    ++runs[size_t(index)];
                    // Counts tasks that ran on another thread; this is checked only with one job.
                    elsewhere += QThread::currentThread() != caller;
                    return named(index);
                },
                [&](int index, const FileResult &) { order.push_back(index); });
            for (const auto &run : runs)
                EXPECT_EQ(run.load(), 1) << jobs << " jobs, " << count << " tasks";
            EXPECT_EQ(int(order.size()), count);
            EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
            if (jobs == 1) {
                EXPECT_EQ(elsewhere.load(), 0) << "one job runs on the calling thread";
            }
        }
    }
}

// A field is quoted when it holds a comma, a quote, a newline or a leading or trailing space.
// Inner quotes are doubled, so say "hi".dxf becomes "say ""hi"".dxf". Empty and non-ASCII values
// stay bare.
TEST(ConversionReport, QuotesFieldsThatNeedIt) {
    const struct {
        const char *value;
        const char *field;
    } cases[] = {
        {"plain/a.dxf", "plain/a.dxf"},
        {"", ""},
        {"we, the plans.dxf", "\"we, the plans.dxf\""},
        {"say \"hi\".dxf", "\"say \"\"hi\"\".dxf\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded ", "\" padded \""},
        {"caf\xc3\xa9.dxf", "caf\xc3\xa9.dxf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConversionReport::field(QString::fromUtf8(c.value)), QString::fromUtf8(c.field)) << c.value;
}

TEST(ConversionReport, WritesOneRowPerInputInOrder) {
    FileResult done = named(0);
    done.input = "in/a, b.dxf";
    done.outputs = QStringList{"out/a-page1.png", "out/a-page2.png"};
    done.seconds = 0.25;
    done.entities = 12;
    FileResult failed;
    failed.input = "in/broken.dxf";
    failed.message = "line 3: \"SECTION\" expected";
    ConversionReport report;
    report.add(done);
    report.add(failed);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.csv");
    QString error;
    ASSERT_TRUE(report.write(path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rows end in \r\n, several outputs are joined by "; " and seconds have three decimals. The
    // failed result keeps its defaults: no output, 0.000 and 0.
    EXPECT_EQ(file.readAll(),
              QByteArray("input,output,status,message,seconds,entities\r\n"
                         "\"in/a, b.dxf\",out/a-page1.png; out/a-page2.png,done,,0.250,12\r\n"
                         "in/broken.dxf,,failed,\"line 3: \"\"SECTION\"\" expected\",0.000,0\r\n"));
    // Only report.csv remains in the folder; no temporary or hidden file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.csv"});
}

TEST(ConversionReport, SaysWhyItCouldNotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing-folder/report.csv");
    QString error;
    EXPECT_FALSE(ConversionReport().write(path, error));
    // The error must start with the path that could not be written.
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
}

// Rate is finished over elapsed; at zero finished, time left is "?". For example, 100 in 20 s is
// 5.0/s, and 900 left takes 180 s, shown as 3:00. 1 in 2 s is 0.5/s, and 29999 left takes 59998 s,
// shown as 16:39:58. At 10/s and above the rate shows no decimal: 1000/60 shows 17.
TEST(ProgressEstimate, GivesCountRateAndTimeLeft) {
    const struct {
        int finished, total;
        double elapsed;
        const char *text;
    } cases[] = {
        {0, 1000, 0, "0/1000 files, 0.0 files/s, ? left"},
        {0, 1000, 5, "0/1000 files, 0.0 files/s, ? left"},
        {100, 1000, 20, "100/1000 files, 5.0 files/s, 3:00 left"},
        {500, 30000, 10, "500/30000 files, 50 files/s, 9:50 left"},
        {1, 30000, 2, "1/30000 files, 0.5 files/s, 16:39:58 left"},
        {1000, 1000, 60, "1000/1000 files, 17 files/s, 0:00 left"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgressEstimate::describe(c.finished, c.total, c.elapsed), QString(c.text)) << c.text;
}
