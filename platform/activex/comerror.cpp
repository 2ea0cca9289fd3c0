/*
 * Builds the message from the code, printed as at least eight hex digits, and the interface id's
 * string form.
 */
#include "comerror.h"

#include <cstdio>

ComError::ComError(long code, const QUuid &iid) : m_code(code), m_iid(iid) {
    char text[96];
    std::snprintf(text, sizeof text, "command call failed with code 0x%08lx on ",
                  static_cast<unsigned long>(code));
    m_text = text + iid.toString().toStdString();
}
