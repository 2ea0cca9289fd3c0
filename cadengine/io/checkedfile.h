#pragma once

#include <QFile>

namespace cadengine {

// A file that keeps the system's reason (errno) for its first write that
// failed or came up short. QFile drops it when a write is cut short, and
// the image writers then say only "Unknown error". Open it unbuffered, so
// that every write passes through here.
class CheckedFile : public QFile {
public:
    // errno of the first failed write, 0 when every write went through.
    int failure() const { return m_failure; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    int m_failure = 0;
};

} // namespace cadengine
