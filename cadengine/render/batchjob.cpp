#include "render/batchjob.h"

#include "render/parallelrunner.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>

namespace cadengine {

BatchJob::BatchJob(QObject *parent) : QObject(parent) {
    qRegisterMetaType<cadengine::FileResult>();
}

void BatchJob::setInputs(const QStringList &files) {
    m_sources.clear();
    for (const QString &file : files)
        m_sources << BatchSource{file, nullptr};
}

QStringList BatchJob::existingOutputs(const QStringList &) const {
    return QStringList();
}

int BatchJob::failures() const {
    return int(
        std::count_if(m_results.begin(), m_results.end(), [](const FileResult &r) { return r.failed(); }));
}

void BatchJob::run() {
    m_results.clear();
    const int total = m_sources.size();
    m_results.reserve(total);
    ParallelRunner(m_jobs).run(
        total, [this](int index) { return attempt(index); },
        [this, total](int index, const FileResult &outcome) {
            m_results << outcome;
            emit fileFinished(index, total, outcome);
        },
        [this, total](int finished) { emit progressed(finished, total); });
    emit finished();
}

FileResult BatchJob::attempt(int index) {
    const BatchSource &source = m_sources[index];
    if (m_cancelled)
        return result(source, FileResult::Cancelled, QString());
    emit fileStarted(index, m_sources.size(), source.path);
    QElapsedTimer clock;
    clock.start();
    FileResult outcome;
    try {
        outcome = process(source);
    } catch (const std::exception &e) {
        outcome = result(source, FileResult::Failed, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        outcome = result(source, FileResult::Failed, QStringLiteral("unexpected error"));
    }
    outcome.seconds = clock.nsecsElapsed() / 1e9;
    return outcome;
}

LoadedDrawings BatchJob::load(const BatchSource &source) {
    if (!source.drawing)
        return DrawingLoader::load(source.path);
    LoadedDrawings loaded;
    loaded.drawings << *source.drawing;
    return loaded;
}

QVector<const Drawing *> BatchJob::pointers(const LoadedDrawings &loaded) {
    QVector<const Drawing *> list;
    for (const Drawing &drawing : loaded.drawings)
        list << &drawing;
    return list;
}

FileResult BatchJob::result(const BatchSource &source, FileResult::Status status, const QString &message,
                            const QStringList &outputs) {
    FileResult r;
    r.input = source.path;
    r.status = status;
    r.message = message;
    r.outputs = outputs;
    return r;
}

} // namespace cadengine
