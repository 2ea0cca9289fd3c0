#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <mutex>
#include <string>

// The two-second look at the engine's open drawings. Each cycle asks for the
// drawing list and records every listed drawing that exists on disk and was
// not seen before in this run, from the last listed to the first. The timer
// is single-shot and re-armed after each cycle, so a slow cycle never
// overlaps the next; a failing engine call ends the polling for the run.
class DrawingPoll : public QObject {
    Q_OBJECT
public:
    static const int intervalMs = 2000;
    using Ask = std::function<std::wstring()>;
    using Record = std::function<void(const QString &)>;

    DrawingPoll(Ask askList, Record record, QObject *parent = nullptr);

    // Arms the next cycle; the owner runs cycle() when the timer fires.
    void arm();
    // One cycle; it re-arms the timer unless stopped or the call failed.
    void cycle();
    // No cycle runs or is armed after this.
    void stop();

    const QTimer &timer() const { return m_timer; }
    bool isKnown(const QString &path) const { return m_known.contains(path); }

private:
    void pollOnce();
    void remember(const QString &path);

    Ask m_askList;
    Record m_record;
    QTimer m_timer;
    QMap<QString, QString> m_known;
    std::mutex m_knownMutex;
    bool m_stopped = false;
};
