#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cadengine {

// Writes a file through a temporary one in the same folder, renamed over the
// target only when every write, the flush and the close succeeded. Until
// then, and on any failure, the target keeps what it had.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string &target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string &error() const { return m_error; }

    bool write(std::string_view bytes);
    // Flushes, syncs, closes and renames; false (and the target untouched) on any failure.
    bool commit();

private:
    bool fail(const std::string &what);
    bool flush();
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    std::string m_buffer;
    static constexpr size_t bufferSize = 1 << 20;
    std::string m_error;
};

} // namespace cadengine
