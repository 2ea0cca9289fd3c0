/*
 * Keeps the errno of the first short or failed write, or EIO when the system set none.
 */
#include "io/checkedfile.h"

#include <cerrno>

namespace cadengine {

qint64 CheckedFile::writeData(const char *data, qint64 length) {
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && m_failure == 0)
        m_failure = errno != 0 ? errno : EIO;
    return written;
}

} // namespace cadengine
