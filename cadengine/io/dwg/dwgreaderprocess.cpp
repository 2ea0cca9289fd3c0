/*
 * Keeps one long-lived converter process and feeds it drawings one request at a time over a Unix
 * socket pair, while its standard error arrives on a separate non-blocking pipe. read makes sure a
 * silent, living process is there, sends a length-prefixed request, and hands the reply bytes to a
 * DwgReplyParser until an answer is complete. It stops early if the parser breaks, the socket
 * closes or the deadline passes. Every failing path goes through ended, which kills and reaps the
 * process group and closes both descriptors, so the next read starts a fresh reader. The fork runs
 * on the lasting thread, and the group is registered with ChildCleanup only while the process
 * runs.
 */
#include "io/dwg/dwgreaderprocess.h"

#include "io/dwg/childcleanup.h"
#include "io/dwg/lastingthread.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cadengine {

namespace {

// Between fork and exec only async-signal-safe calls: everything is prepared before.
[[noreturn]] void becomeReader(const char *program, char *const argv[], pid_t parent, int socket,
                               int errors) {
    // The reader leads its own process group, so kill(-pid) in end also reaches any process it
    // starts.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the death signal would never come, so the child
    // exits on its own instead.
    if (getppid() != parent)
        _exit(127);
    // The socket becomes standard input and output and the pipe becomes standard error; dup2
    // clears close-on-exec on these copies, while the originals close at exec.
    if (dup2(socket, 0) < 0 || dup2(socket, 1) < 0 || dup2(errors, 2) < 0)
        _exit(127);
    sigset_t none;
    sigemptyset(&none);
    // The forking thread's signal mask is inherited; it is emptied so the reader receives signals
    // normally.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    // An ignored disposition survives exec, so each listed signal is set back to its default.
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD})
        sigaction(number, &fallback, nullptr);
#ifdef SYS_close_range
    // Closes every descriptor from 3 upward, so no other descriptor of the engine stays open in
    // the reader.
    syscall(SYS_close_range, 3U, ~0U, 0U);
#endif
    execv(program, argv);
    // Exit code 127 reports a failed exec to waitpid.
    _exit(127);
}

// Turns a waitpid status into a message fragment, and returns empty for a status that is neither
// an exit nor a signal.
QString describe(int status) {
    if (WIFSIGNALED(status))
        return QStringLiteral("it was ended by signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status))
        return QStringLiteral("it ended with exit code %1").arg(WEXITSTATUS(status));
    return QString();
}

// Resets the descriptor to -1, so any later call on the same variable does nothing.
void closeFd(int &fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

DwgReaderProcess::DwgReaderProcess(const QString &node, const QString &script)
    : m_node(node), m_script(script) {}

DwgReaderProcess::~DwgReaderProcess() {
    stop();
}

bool DwgReaderProcess::alive() {
    // waitpid with WNOHANG returns 0 only while the child still runs; any other result means it
    // was reaped or cannot be waited for.
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0)
        return true;
    if (m_pid > 0) { // reaped: its id may be reused, so it is no longer killed
        ChildCleanup::removeProcess(-m_pid);
        m_pid = 0;
    }
    // With m_pid already 0, stop only closes the socket and the pipe.
    stop();
    return false;
}

// Kills the whole group (the reader may have started others) and reaps the reader.
void DwgReaderProcess::end() {
    if (m_pid <= 0)
        return;
    // Reaped first when it has ended by itself, so that its own exit shows in a message.
    int status = 0;
    // When the reader has already exited, its status is kept in m_ending instead of killing it.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_ending = describe(status);
    } else {
        kill(-m_pid, SIGKILL);
        // The reader's own id is killed as well, in case its process group does not exist yet.
        kill(m_pid, SIGKILL);
        // Blocking wait, retried while interrupted, so the killed reader does not stay a zombie.
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // The group is dropped from the cleanup list before m_pid is cleared.
    ChildCleanup::removeProcess(-m_pid);
    m_pid = 0;
}

bool DwgReaderProcess::start(QString &problem) {
    ChildCleanup::installSignalHandlers();
    const QByteArray program = QFile::encodeName(m_node);
    // Without --liftoff-only V8 also runs its optimising compiler over the whole WebAssembly module,
    // which costs more time and memory than converting a typical drawing.
    QList<QByteArray> words{program, "--liftoff-only", QFile::encodeName(m_script), "--serve"};
    // argv points into the buffers of words, which must stay alive until the fork has run.
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Starting at -1 lets closeFd skip ends that were never opened when setup fails.
    int pair[2] = {-1, -1};
    int errors[2] = {-1, -1};
    // Close-on-exec on all four ends leaves the reader with only the copies dup2 places on 0, 1
    // and 2.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
        problem = QString::fromLocal8Bit(strerror(errno));
        closeFd(pair[0]), closeFd(pair[1]), closeFd(errors[0]), closeFd(errors[1]);
        return false;
    }
    // Taken before the fork, so the child can compare it with getppid.
    const pid_t parent = getpid();
    pid_t pid = -1;
    int forkError = 0;
    // run blocks until the lambda has finished, so pid and forkError are set when it returns.
    LastingThread::run([&] {
        pid = fork();
        if (pid == 0)
            becomeReader(program.constData(), argv.data(), parent, pair[1], errors[1]);
        // errno is read on the lasting thread right after fork; it matters only when pid is
        // negative.
        forkError = errno;
    });
    // The parent closes the child's ends so that end of file on the socket and the pipe shows up
    // once the reader is gone.
    closeFd(pair[1]);
    closeFd(errors[1]);
    if (pid < 0) {
        problem = QString::fromLocal8Bit(strerror(forkError));
        closeFd(pair[0]), closeFd(errors[0]);
        return false;
    }
    // Both sides call setpgid, so the group exists before any kill(-pid), whichever side runs
    // first.
    setpgid(pid, pid); // as the child does, whichever runs first
    ChildCleanup::addProcess(-pid);
    m_pid = pid;
    m_socket = pair[0];
    m_errorPipe = errors[0];
    // Non-blocking, so readErrors stops at EAGAIN instead of waiting for more output.
    fcntl(m_errorPipe, F_SETFL, O_NONBLOCK);
    // A fresh parser drops any half-read answer left from an earlier process.
    m_parser = DwgReplyParser();
    return true;
}

void DwgReaderProcess::stop() {
    // The socket is closed before the reader is killed and reaped; the error pipe stays open until
    // after end.
    closeFd(m_socket);
    end();
    closeFd(m_errorPipe);
}

// Loops until every byte is written; MSG_NOSIGNAL turns a vanished reader into an error result
// rather than SIGPIPE.
bool DwgReaderProcess::send(const QByteArray &request) {
    qint64 sent = 0;
    while (sent < request.size()) {
        const ssize_t n =
            ::send(m_socket, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

DwgReaderOutcome DwgReaderProcess::read(const QString &dwgPath, int timeLimitMs) {
    // A zero or negative limit becomes 1 ms, because a negative QDeadlineTimer would never expire.
    const QDeadlineTimer deadline(qMax(1, timeLimitMs));
    const QByteArray path = QFile::encodeName(dwgPath);
    // The length prefix lets the path contain any byte; for the 6-byte path /a.dwg the request is
    // "read 6\n/a.dwg".
    const QByteArray request = "read " + QByteArray::number(path.size()) + '\n' + path;
    // Leftover error output is drained and discarded, so outcome.errors holds only this drawing's
    // output.
    readErrors();
    m_errors.clear();
    // A reader that wrote without being asked is not to be trusted with this drawing.
    if (!alive() || !quiet()) {
        stop();
        QString problem;
        if (!start(problem))
            return ended(DwgReaderOutcome::NotStarted, problem);
    }
    // A failed send means the reader died while idle; one restart and resend is tried before
    // giving up.
    if (!send(request)) {
        // It ended while idle (its thread's parent gone, killed from outside): once more, afresh.
        stop();
        QString problem;
        if (!start(problem))
            return ended(DwgReaderOutcome::NotStarted, problem);
        if (!send(request))
            return ended(DwgReaderOutcome::Crashed, QString());
    }
    return await(deadline);
}

DwgReaderOutcome DwgReaderProcess::await(const QDeadlineTimer &deadline) {
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_errorPipe, POLLIN, 0}};
        // The wait is capped at one second so the deadline is checked at least that often; only
        // the socket is polled once the pipe is closed.
        const int waited =
            poll(fds, m_errorPipe >= 0 ? 2 : 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
        if (waited < 0 && errno != EINTR)
            return ended(DwgReaderOutcome::Crashed, QString::fromLocal8Bit(strerror(errno)));
        // fds[1].revents stays 0 when only one descriptor is polled. Draining standard error each
        // round keeps a full pipe from stalling the reader.
        if (waited > 0 && fds[1].revents)
            readErrors();
        // An empty message lets ended report how the reader exited.
        if (waited > 0 && fds[0].revents && !receive())
            return ended(DwgReaderOutcome::Crashed, QString());
        if (m_parser.state() == DwgReplyParser::State::Broken)
            return ended(DwgReaderOutcome::Crashed,
                         QStringLiteral("unreadable answer from the reader (%1)").arg(m_parser.problem()));
        if (m_parser.state() == DwgReplyParser::State::Complete)
            break;
        if (deadline.hasExpired())
            return ended(DwgReaderOutcome::TimedOut, QString());
    }
    // A last drain collects error output written just before the answer.
    readErrors();
    const DwgReply reply = m_parser.take();
    DwgReaderOutcome outcome;
    outcome.errors = m_errors;
    if (reply.converted) {
        outcome.kind = DwgReaderOutcome::Converted;
        outcome.dxf = reply.body;
    } else {
        outcome.kind = DwgReaderOutcome::Refused;
        outcome.code = reply.code;
        outcome.message = QString::fromUtf8(reply.body);
    }
    return outcome;
}

bool DwgReaderProcess::quiet() const {
    pollfd fd{m_socket, POLLIN, 0};
    // Any readable event counts, so a socket that was hung up is not quiet either.
    return poll(&fd, 1, 0) == 0;
}

// False at the end of the reader's output: it has gone.
bool DwgReaderProcess::receive() {
    // Reads at most 64 KiB per call; the parser accepts pieces of any size.
    char buffer[65536];
    const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
    // An interrupted or empty read is not the end of output.
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    m_parser.feed(buffer, n);
    return true;
}

void DwgReaderProcess::readErrors() {
    if (m_errorPipe < 0)
        return;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(m_errorPipe, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0)
                closeFd(m_errorPipe); // reaped or about to be; nothing more will come
            return;
        }
        // Only the last keptErrors bytes are kept: 8000 held plus 500 read gives 8500, and the
        // first 308 are removed.
        m_errors.append(buffer, int(n));
        if (m_errors.size() > keptErrors)
            m_errors.remove(0, m_errors.size() - keptErrors);
    }
}

DwgReaderOutcome DwgReaderProcess::ended(DwgReaderOutcome::Kind kind, const QString &message) {
    // Cleared so that only an exit seen by end in this call can fill it.
    m_ending.clear();
    // A 50 ms pause lets a reader that is already exiting finish, so end can record its own exit
    // instead of killing it.
    if (kind == DwgReaderOutcome::Crashed && m_pid > 0) // give an exit under way its moment
        poll(nullptr, 0, 50);
    end();
    // Drained after the reap to collect what the reader wrote before it exited.
    readErrors();
    stop();
    DwgReaderOutcome outcome;
    outcome.kind = kind;
    // A crash without its own message reports how the reader ended.
    outcome.message = message.isEmpty() && kind == DwgReaderOutcome::Crashed ? m_ending : message;
    outcome.errors = m_errors;
    return outcome;
}

} // namespace cadengine
