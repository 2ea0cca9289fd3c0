/*
 * Keeps one count for the whole process in an atomic, so any thread may set or read it; zero
 * stands for the machine's cores.
 */
#include "io/jobcount.h"

#include <QThread>
#include <atomic>

namespace cadengine {

namespace {

std::atomic<int> chosen{0};

} // namespace

int JobCount::machine() {
    return qMax(1, QThread::idealThreadCount());
}

int JobCount::current() {
    const int jobs = chosen.load();
    return jobs > 0 ? jobs : machine();
}

void JobCount::set(int jobs) {
    chosen.store(qMax(0, jobs));
}

} // namespace cadengine
