/*
 * Writes a file by way of a temporary file in the target's folder: the constructor creates it with
 * mkstemp, write buffers bytes and flushes them once the buffer is full, and commit flushes,
 * syncs, closes and renames it over the target. Any failure records the first error and discards,
 * which closes and unlinks the temporary file; the destructor discards too, so an uncommitted
 * writer leaves no temporary file behind.
 */
#include "atomicfilewriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cadengine {

AtomicFileWriter::AtomicFileWriter(const std::string &target) : m_target(target) {
    struct stat info;
    // An existing directory or device is refused; a target that does not exist yet is fine.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        m_error = "cannot write " + target + ": it is not a file";
        return;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // Not the target's name: one near the 255-byte limit would leave no room.
    std::string pattern = (slash == std::string::npos ? std::string() : folder) + ".cadengine-save-XXXXXX";
    const int fd = ::mkstemp(&pattern[0]);
    if (fd < 0) {
        m_error = "cannot write in " + folder + ": " + std::strerror(errno);
        return;
    }
    m_temporary = pattern;
    // The new file gets the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    m_fd = fd;
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::fail(const std::string &what) {
    if (m_error.empty())
        m_error = "cannot write " + m_target + ": " + what +
                  (errno ? std::string(": ") + std::strerror(errno) : "");
    discard();
    return false;
}

void AtomicFileWriter::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool AtomicFileWriter::write(std::string_view bytes) {
    if (!ok())
        return false;
    m_buffer.append(bytes.data(), bytes.size());
    return m_buffer.size() < bufferSize || flush();
}

// Plain write(2), every result checked: stdio would hide a short write until
// its own flush and keep the cause from us.
bool AtomicFileWriter::flush() {
    size_t done = 0;
    while (done < m_buffer.size()) {
        errno = 0;
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A short write just advances done and EINTR retries; an error or zero bytes written
        // fails.
        if (n <= 0)
            return fail("writing failed");
        done += size_t(n);
    }
    m_buffer.clear();
    return true;
}

bool AtomicFileWriter::commit() {
    if (!ok() || !flush())
        return false;
    errno = 0;
    // The data must be on disk before rename makes the target name point at it.
    if (::fsync(m_fd) != 0)
        return fail("the data could not be stored");
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return fail("closing failed");
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail("the new file could not replace the old one");
    // Cleared so discard in the destructor does not unlink the file that now has the target's
    // name.
    m_temporary.clear();
    return true;
}

} // namespace cadengine
