#pragma once

#include <string>

// The engine's one command method, as the host sees it: a request document
// in, a reply document out. Text crosses the interface as UTF-16, like the
// BSTRs of the control this stands in for.
class ICommandInterface {
public:
    virtual ~ICommandInterface() = default;

    // Runs every element of the request before it returns. The result code
    // is negative on failure; the reply is then unspecified.
    virtual long command(const std::u16string &request, std::u16string &reply) = 0;
};
