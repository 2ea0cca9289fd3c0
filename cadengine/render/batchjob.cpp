#include "render/batchjob.h"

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
    for (int i = 0; i < total; ++i) {
        const BatchSource &source = m_sources[i];
        FileResult outcome;
        if (m_cancelled) {
            outcome = result(source, FileResult::Cancelled, QString());
        } else {
            emit fileStarted(i, total, source.path);
            try {
                outcome = process(source);
            } catch (const std::exception &e) {
                outcome = result(source, FileResult::Failed, QString::fromLocal8Bit(e.what()));
            }
        }
        m_results << outcome;
        emit fileFinished(i, total, outcome);
    }
    emit finished();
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
