#pragma once

#include "io/drawingloader.h"

#include <QObject>
#include <memory>

namespace cadengine {

// Reads one drawing file on a thread of its own: parsing and building the
// model happen there, and the finished drawings are handed to the thread
// that started it. Cancelling gives up the read at once for the caller; the
// reader runs to its end in the background and its result is dropped.
class BackgroundLoad : public QObject {
    Q_OBJECT
public:
    explicit BackgroundLoad(const QString &path, QObject *parent = nullptr);

    QString path() const { return m_path; }
    void start();
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isDone() const { return m_done; }
    // Waits while the caller's thread goes on handling its events (requests,
    // timers, painting) until the read is done or cancelled.
    void wait();
    // What the read gave; valid once finished() came and not cancelled.
    LoadedDrawings takeResult();

signals:
    void finished();

private:
    struct Outcome {
        LoadedDrawings loaded;
    };

    void readDone();

    QString m_path;
    std::shared_ptr<Outcome> m_outcome;
    bool m_done = false;
    bool m_cancelled = false;
};

} // namespace cadengine
