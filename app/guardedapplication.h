#pragma once

#include <QApplication>
#include <exception>

// Qt cannot carry an exception out of a slot or event handler. This
// application catches the system's own UException where events are
// delivered, ends the event loop with code 1 and keeps the exception for
// the caller of exec() to rethrow. A failed engine call is logged and the
// program goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Rethrows an exception caught during event delivery, once.
    void rethrowPending();

private:
    std::exception_ptr m_pending;
};
