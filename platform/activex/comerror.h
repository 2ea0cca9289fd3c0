#pragma once

#include <QUuid>
#include <exception>
#include <string>

// A failed call of a control's interface: the result code and the id of the
// interface that failed, like the COM error it stands in for.
class ComError : public std::exception {
public:
    ComError(long code, const QUuid &iid);

    long error() const noexcept { return m_code; }
    QUuid interfaceId() const { return m_iid; }
    const char *what() const noexcept override { return m_text.c_str(); }

private:
    long m_code;
    QUuid m_iid;
    std::string m_text;
};
