#pragma once

#include "io/drawingloader.h"
#include "render/fileresult.h"

#include <QObject>
#include <QVector>
#include <atomic>
#include <memory>

namespace cadengine {

// One input of a batch: a file, or a drawing already in memory (an open,
// edited drawing) under the file name it came from.
struct BatchSource {
    QString path;
    std::shared_ptr<const Drawing> drawing;
};

// Works through a list of drawings one by one, on whatever thread run() is
// called: one result per input, an error in one not stopping the others,
// and cancel() (from any thread) stopping before the next input and
// discarding the one at hand.
class BatchJob : public QObject {
    Q_OBJECT
public:
    explicit BatchJob(QObject *parent = nullptr);

    void setInputs(const QStringList &files);
    void setSources(const QVector<BatchSource> &sources) { m_sources = sources; }
    int count() const { return m_sources.size(); }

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
    void fileStarted(int index, int total, const QString &input);
    void fileFinished(int index, int total, const cadengine::FileResult &result);
    void finished();

protected:
    virtual FileResult process(const BatchSource &source) = 0;
    // The source's drawings, read from its file unless it brought them.
    static LoadedDrawings load(const BatchSource &source);
    static QVector<const Drawing *> pointers(const LoadedDrawings &loaded);
    static FileResult result(const BatchSource &source, FileResult::Status status, const QString &message,
                             const QStringList &outputs = QStringList());

private:
    QVector<BatchSource> m_sources;
    QVector<FileResult> m_results;
    std::atomic<bool> m_cancelled{false};
    bool m_replace = false;
};

} // namespace cadengine
