#pragma once

#include <QElapsedTimer>
#include <QString>

namespace cadengine {

// How far a batch has come, how fast it goes and how long the rest will
// take, from the files finished since it started.
class ProgressEstimate {
public:
    void start(int total);
    void setFinished(int finished) { m_finished = finished; }

    int total() const { return m_total; }
    int finished() const { return m_finished; }
    double elapsed() const;
    // Files a second; zero until the first is done.
    double rate() const { return rateOf(m_finished, elapsed()); }
    // Seconds left; negative while there is nothing to go by.
    double secondsLeft() const { return secondsLeftOf(m_finished, m_total, elapsed()); }
    // "120/1000 files, 8.5 files/s, 1:43 left"
    QString text() const { return describe(m_finished, m_total, elapsed()); }

    static double rateOf(int finished, double elapsed);
    static double secondsLeftOf(int finished, int total, double elapsed);
    static QString describe(int finished, int total, double elapsed);
    // 0:42, 12:05, 3:04:10
    static QString duration(double seconds);

private:
    QElapsedTimer m_clock;
    int m_total = 0;
    int m_finished = 0;
};

} // namespace cadengine
