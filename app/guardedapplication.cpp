/*
 * Routes every event delivery through a try/catch and keeps the first UException for the caller to
 * rethrow after exec().
 */
#include "guardedapplication.h"

#include "comerror.h"
#include "logger.h"
#include "uexception.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const UException &) {
        // Events delivered before the loop stops may throw again; only the first exception is
        // kept.
        if (!m_pending)
            m_pending = std::current_exception();
        exit(1);
    } catch (const ComError &error) {
        logger::log(1, "cwinapp", __LINE__, QString::fromUtf8(error.what()).toStdWString());
    }
    return false;
}

void GuardedApplication::rethrowPending() {
    if (!m_pending)
        return;
    std::exception_ptr pending = m_pending;
    m_pending = nullptr;
    std::rethrow_exception(pending);
}
