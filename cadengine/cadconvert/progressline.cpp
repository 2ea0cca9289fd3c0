/*
 * Keeps one progress line on standard error and moves it aside for the run's own lines. start
 * resets the estimate and draws at once. update redraws at most every 200 ms, except on the last
 * file. print erases the line, writes, then redraws. finish erases. m_shown tracks whether the
 * line is on screen.
 */
#include "progressline.h"

#include <unistd.h>

namespace cadengine {

namespace {

// Often enough to look alive, rarely enough to cost nothing beside the conversion.
constexpr qint64 redrawMilliseconds = 200;

void put(FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

ProgressLine::ProgressLine()
    : m_enabled(isatty(fileno(stderr)) == 1), m_outputShared(m_enabled && isatty(fileno(stdout)) == 1) {}

void ProgressLine::start(int total) {
    m_estimate.start(total);
    m_lastDrawn.invalidate();
    draw();
}

void ProgressLine::update(int finished) {
    m_estimate.setFinished(finished);
    if (!m_lastDrawn.isValid() || m_lastDrawn.elapsed() >= redrawMilliseconds ||
        finished == m_estimate.total())
        draw();
}

void ProgressLine::print(FILE *stream, const QString &line) {
    // Output to a file or pipe cannot collide with the line, so the line is left in place.
    const bool inTheWay = m_shown && (stream == stderr || m_outputShared);
    if (inTheWay)
        erase();
    put(stream, line + QLatin1Char('\n'));
    if (inTheWay)
        draw();
}

void ProgressLine::finish() {
    if (m_shown)
        erase();
}

void ProgressLine::draw() {
    if (!m_enabled)
        return;
    // \r returns to the line's start and ESC[K clears the rest, so a shorter text leaves no tail.
    put(stderr, QStringLiteral("\r%1\033[K").arg(m_estimate.text()));
    m_shown = true;
    m_lastDrawn.start();
}

void ProgressLine::erase() {
    put(stderr, QStringLiteral("\r\033[K"));
    m_shown = false;
}

} // namespace cadengine
