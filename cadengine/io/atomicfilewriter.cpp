#include "atomicfilewriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cadengine {

AtomicFileWriter::AtomicFileWriter(const std::string &target) : m_target(target) {
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        m_error = "cannot write " + target + ": it is not a file";
        return;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    std::string pattern = (slash == std::string::npos ? std::string() : folder) + ".~" +
                          target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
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
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        ::close(fd);
        fail("cannot open the temporary file");
    }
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
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool AtomicFileWriter::write(std::string_view bytes) {
    if (!ok())
        return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return fail("writing failed");
    return true;
}

bool AtomicFileWriter::commit() {
    if (!ok())
        return false;
    errno = 0;
    if (std::fflush(m_file) != 0)
        return fail("writing failed");
    if (::fsync(fileno(m_file)) != 0)
        return fail("the data could not be stored");
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0)
        return fail("closing failed");
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail("the new file could not replace the old one");
    m_temporary.clear();
    return true;
}

} // namespace cadengine
