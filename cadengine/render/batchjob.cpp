/*
 * Runs a batch. run() records each input's identity, calls starting(), then gives every index to
 * ParallelRunner, which calls attempt(); the callbacks store each outcome and emit the signals.
 * attempt() turns cancellation, a preset problem or any exception from process() into a result, so
 * one input cannot end the run. Inputs are recognised by device and inode and also by resolved
 * path, so an output that names an input through a link or another spelling is still caught.
 */
#include "render/batchjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "render/parallelrunner.h"
#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <sys/stat.h>

namespace cadengine {

namespace {

// A path as the file system resolves it; for a file not there yet, its folder resolved.
QString identity(const QString &path) {
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a file that does not exist. Then the folder is resolved and
    // the bare name appended, so a new "out/a.png" under a linked "out" maps into the real folder.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // With the folder missing too, the absolute but unresolved path is the only identity left.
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
        // An input that stat cannot reach gets no node entry, only a path entry, so isInput() can
        // match it only by path.
        if (::stat(QFile::encodeName(source.path).constData(), &status) == 0)
            m_inputNodes << qMakePair(quint64(status.st_dev), quint64(status.st_ino));
    }
}

bool BatchJob::isInput(const QString &path) const {
    struct stat status;
    // The node comparison catches a hard link to an input, whose canonical path differs from the
    // input's.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
        m_inputNodes.contains(qMakePair(quint64(status.st_dev), quint64(status.st_ino))))
        return true;
    // A target not written yet has no node, so only its resolved path can match.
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
    // Identities are taken once, before any output is written, so a file this run creates never
    // counts as an input.
    rememberInputs();
    starting();
    const int total = m_sources.size();
    m_results.reserve(total);
    ParallelRunner(m_jobs).run(
        total, [this](int index) { return attempt(index); },
        [this, total](int index, const FileResult &outcome) {
            // The outcome is stored before fileFinished is emitted, so a slot that reads results()
            // already finds it.
            m_results << outcome;
            emit fileFinished(index, total, outcome);
        },
        [this, total](int finished) { emit progressed(finished, total); });
    emit finished();
}

namespace {
// The input each worker thread is converting, for currentIndex().
thread_local int tCurrent = -1;
} // namespace

int BatchJob::currentIndex() const {
    // Is -1 except while attempt() runs process() on this thread.
    return tCurrent;
}

FileResult BatchJob::attempt(int index) {
    // at(), not []: a non-const [] may detach the shared vector while other threads read it.
    const BatchSource &source = m_sources.at(index);
    // A cancelled input still gets a result, so every index is reported, but no fileStarted is
    // emitted for it.
    if (m_cancelled)
        return result(source, FileResult::Cancelled, QString());
    emit fileStarted(index, m_sources.size(), source.path);
    // A source with a problem fails without being tried, after fileStarted, so listeners still see
    // it begin.
    if (!source.problem.isEmpty())
        return result(source, FileResult::Failed, source.problem);
    tCurrent = index;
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
    // Reached after either catch too, so the index is cleared even when process() threw.
    tCurrent = -1;
    // Only process() is timed; nanoseconds become seconds, so 1,500,000,000 ns gives 1.5.
    outcome.seconds = clock.nsecsElapsed() / 1e9;
    return outcome;
}

LoadedDrawings BatchJob::load(const BatchSource &source) {
    // A source that brought its drawing skips the loader, and the drawing is copied in as the only
    // one.
    if (!source.drawing)
        return DrawingLoader::load(source.path);
    LoadedDrawings loaded;
    loaded.drawings << *source.drawing;
    return loaded;
}

QVector<const Drawing *> BatchJob::pointers(const LoadedDrawings &loaded) {
    // The pointers point into loaded, so they hold only while that LoadedDrawings lives unchanged.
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
