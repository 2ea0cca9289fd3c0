/*
 * Turns a count of finished files and the time since start() into a rate, a time left and a
 * one-line summary. The static forms take the counts and seconds as arguments, so they give the
 * same text without a running clock.
 */
#include "render/progressestimate.h"

#include <cmath>

namespace cadengine {

void ProgressEstimate::start(int total) {
    m_total = total;
    m_finished = 0;
    m_clock.start();
}

double ProgressEstimate::elapsed() const {
    return m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0.0;
}

double ProgressEstimate::rateOf(int finished, double elapsed) {
    return finished > 0 && elapsed > 0 ? finished / elapsed : 0.0;
}

double ProgressEstimate::secondsLeftOf(int finished, int total, double elapsed) {
    const double rate = rateOf(finished, elapsed);
    // A finished batch reports zero left. A batch with nothing finished yet has no rate and
    // reports -1, which describe() shows as "?". Example: 30 of 100 files in 10 s gives a rate of
    // 3, so 70 / 3 ≈ 23.3 s left.
    if (finished >= total)
        return 0.0;
    return rate > 0 ? (total - finished) / rate : -1.0;
}

QString ProgressEstimate::describe(int finished, int total, double elapsed) {
    const double rate = rateOf(finished, elapsed);
    const double left = secondsLeftOf(finished, total, elapsed);
    // Rates of 10 or more are shown whole, and slower ones with one decimal, as in "8.5".
    const QString speed = rate >= 10 ? QString::number(rate, 'f', 0) : QString::number(rate, 'f', 1);
    return QStringLiteral("%1/%2 files, %3 files/s, %4 left")
        .arg(finished)
        .arg(total)
        .arg(speed, left < 0 ? QStringLiteral("?") : duration(left));
}

QString ProgressEstimate::duration(double seconds) {
    // Rounds up and clamps negatives to zero. Minutes get two digits only when hours are shown.
    // Example: 3725.2 s becomes 3726, which is 1 h, 2 min and 6 s, shown as "1:02:06".
    const qint64 whole = qint64(std::ceil(qMax(0.0, seconds)));
    const qint64 hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const QString tail = QStringLiteral("%1:%2")
                             .arg(minutes, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(rest, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(tail) : tail;
}

} // namespace cadengine
