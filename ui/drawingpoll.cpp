/*
 * Runs the periodic look at the engine's open drawings. cycle() calls pollOnce(), which asks
 * through the Ask callback, parses the reply, and hands each new path that exists to Record.
 * cycle() then re-arms the single-shot timer. A thrown error is logged and ends the polling.
 */
#include "drawingpoll.h"

#include "drawinglistparser.h"
#include "logger.h"
#include "pathutils.h"

#include <exception>

DrawingPoll::DrawingPoll(Ask askList, Record record, QObject *parent)
    : QObject(parent), m_askList(std::move(askList)), m_record(std::move(record)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
}

void DrawingPoll::arm() {
    if (!m_stopped)
        m_timer.start();
}

void DrawingPoll::stop() {
    m_stopped = true;
    m_timer.stop();
}

void DrawingPoll::cycle() {
    if (m_stopped)
        return;
    try {
        pollOnce();
    } catch (const std::exception &error) {
        // A broken engine would fail every two seconds: stop polling instead.
        logger::log(1, "qmainwidget", __LINE__,
                    L"drawing-list poll stopped: " + QString::fromUtf8(error.what()).toStdWString());
        return;
    }
    arm();
}

void DrawingPoll::pollOnce() {
    const std::wstring reply = m_askList();
    const auto files = DrawingListParser::files(QString::fromStdWString(reply).toStdString());
    // A reply that does not parse skips only this cycle: cycle() still re-arms the timer.
    if (!files)
        return;
    // The list is walked backwards, so the first listed drawing is recorded last. The stop check
    // lets a Record callback that stops the poll end the loop at once.
    for (auto it = files->rbegin(); it != files->rend() && !m_stopped; ++it) {
        const QString path = QString::fromStdString(*it);
        if (!pathExists(path.toStdWString()) || m_known.contains(path))
            continue;
        remember(path);
        m_record(path);
    }
}

void DrawingPoll::remember(const QString &path) {
    std::lock_guard<std::mutex> lock(m_knownMutex);
    m_known.insert(path, path);
}
