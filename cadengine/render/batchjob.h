#pragma once

#include "io/drawingloader.h"
#include "render/fileresult.h"

#include <QObject>
#include <QPair>
#include <QSet>
#include <QVector>
#include <atomic>
#include <memory>

namespace cadengine {

// One input of a batch: a file, or a drawing already in memory (an open,
// edited drawing) under the file name it came from. root is the folder input
// the file was found in; problem, when set, says why it cannot be read at
// all (an unreadable folder or file), and the input fails with it untried.
struct BatchSource {
    QString path;
    std::shared_ptr<const Drawing> drawing;
    QString root;
    QString problem;
    int layout = 0; // what is printed: Model, or the paper-space layout shown
};

// Works through a list of drawings, on whatever thread run() is called and
// on up to jobs() threads besides: one result per input, delivered in input
// order whatever the number of jobs, an error in one not stopping the
// others, and cancel() (from any thread) letting the inputs at hand finish
// and starting no more.
class BatchJob : public QObject {
    Q_OBJECT
public:
    explicit BatchJob(QObject *parent = nullptr);

    void setInputs(const QStringList &files);
    void setSources(const QVector<BatchSource> &sources);
    const QVector<BatchSource> &sources() const { return m_sources; }
    int count() const { return m_sources.size(); }
    // How many inputs are converted at once; one unless set.
    void setJobs(int jobs) { m_jobs = qMax(1, jobs); }
    int jobs() const { return m_jobs; }

    // An existing output is replaced only when allowed; otherwise the input is skipped.
    void setReplaceExisting(bool replace) { m_replace = replace; }
    bool replacesExisting() const { return m_replace; }
    // Files that running over these inputs would write over.
    virtual QStringList existingOutputs(const QStringList &inputs) const;

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    const QVector<FileResult> &results() const { return m_results; }
    int failures() const;

public slots:
    void run();

signals:
    // From the thread that converts the input.
    void fileStarted(int index, int total, const QString &input);
    // From run()'s thread, in input order.
    void fileFinished(int index, int total, const cadengine::FileResult &result);
    // From run()'s thread: how many inputs are finished, in whatever order.
    void progressed(int finished, int total);
    void finished();

protected:
    virtual FileResult process(const BatchSource &source) = 0;
    // Called whenever the inputs change, for a job that plans its outputs from all of them.
    virtual void sourcesChanged() {}
    // Called when a run begins, before the first input.
    virtual void starting() {}
    // The index of the input process() is working on, on the calling thread.
    int currentIndex() const;
    // Whether path is (or would be, once written) one of the run's input files, by
    // device and inode or by canonical path: a file no output may replace.
    bool isInput(const QString &path) const;
    static FileResult refuseInput(const BatchSource &source, const QString &target);
    // The source's drawings, read from its file unless it brought them.
    static LoadedDrawings load(const BatchSource &source);
    static QVector<const Drawing *> pointers(const LoadedDrawings &loaded);
    static FileResult result(const BatchSource &source, FileResult::Status status, const QString &message,
                             const QStringList &outputs = QStringList());

private:
    void rememberInputs();
    FileResult attempt(int index);

    QVector<BatchSource> m_sources;
    QSet<QString> m_inputPaths;
    QSet<QPair<quint64, quint64>> m_inputNodes;
    QVector<FileResult> m_results;
    std::atomic<bool> m_cancelled{false};
    bool m_replace = false;
    int m_jobs = 1;
};

} // namespace cadengine
