#include "render/batchjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <sys/stat.h>

namespace cadengine {

namespace {

// A path as the file system resolves it; for a file not there yet, its folder resolved.
QString identity(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace

BatchJob::BatchJob(QObject *parent) : QObject(parent) {
    qRegisterMetaType<cadengine::FileResult>();
}

void BatchJob::setInputs(const QStringList &files) {
    QVector<BatchSource> sources;
    for (const QString &file : files)
        sources << BatchSource{file, nullptr, QString(), QString()};
    setSources(sources);
}

void BatchJob::setSources(const QVector<BatchSource> &sources) {
    m_sources = sources;
    sourcesChanged();
}

void BatchJob::rememberInputs() {
    m_inputPaths.clear();
    m_inputNodes.clear();
    for (const BatchSource &source : qAsConst(m_sources)) {
        const QString canonical = identity(source.path);
        m_inputPaths << canonical;
        struct stat status;
        if (::stat(QFile::encodeName(source.path).constData(), &status) == 0)
            m_inputNodes << qMakePair(quint64(status.st_dev), quint64(status.st_ino));
    }
}

bool BatchJob::isInput(const QString &path) const {
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
        m_inputNodes.contains(qMakePair(quint64(status.st_dev), quint64(status.st_ino))))
        return true;
    return m_inputPaths.contains(identity(path));
}

FileResult BatchJob::refuseInput(const BatchSource &source, const QString &target) {
    return result(source, FileResult::Failed,
                  QStringLiteral("refused: the output %1 is an input of this run; an input is never "
                                 "written over")
                      .arg(target));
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
    rememberInputs();
    starting();
    const int total = m_sources.size();
    for (int i = 0; i < total; ++i) {
        const BatchSource &source = m_sources[i];
        m_current = i;
        FileResult outcome;
        if (m_cancelled) {
            outcome = result(source, FileResult::Cancelled, QString());
        } else if (!source.problem.isEmpty()) {
            emit fileStarted(i, total, source.path);
            outcome = result(source, FileResult::Failed, source.problem);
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
    m_current = -1;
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
