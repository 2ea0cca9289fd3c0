/*
 * Runs DrawingLoader::load on a new thread and reports through finished() on this object's thread.
 * The outcome lives in shared storage that the thread also holds, so the thread can still write to
 * it after this object is gone. finished is emitted once, by whichever comes first: the thread
 * ending or cancel.
 */
#include "ui/backgroundload.h"

#include <QEventLoop>
#include <QThread>

namespace cadengine {

BackgroundLoad::BackgroundLoad(const QString &path, QObject *parent)
    : QObject(parent), m_path(path), m_outcome(std::make_shared<Outcome>()) {}

void BackgroundLoad::start() {
    // The thread owns a share of the outcome, so a load given up may finish after this object is gone.
    const std::shared_ptr<Outcome> outcome = m_outcome;
    const QString path = m_path;
    QThread *thread = QThread::create([outcome, path] { outcome->loaded = DrawingLoader::load(path); });
    thread->setObjectName(QStringLiteral("drawing load"));
    connect(thread, &QThread::finished, this, &BackgroundLoad::readDone);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void BackgroundLoad::readDone() {
    // After a cancel the thread's later end is ignored, so finished is never sent twice.
    if (m_done)
        return;
    m_done = true;
    emit finished();
}

void BackgroundLoad::cancel() {
    if (m_done)
        return;
    m_cancelled = true;
    m_done = true;
    emit finished();
}

void BackgroundLoad::wait() {
    if (m_done)
        return;
    QEventLoop loop;
    connect(this, &BackgroundLoad::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

LoadedDrawings BackgroundLoad::takeResult() {
    // A cancelled or unfinished load yields an empty result.
    if (m_cancelled || !m_done)
        return LoadedDrawings();
    return std::move(m_outcome->loaded);
}

} // namespace cadengine
