#pragma once

#include "commandinterface.h"

namespace cadengine {

class RequestProcessor;
class TraceFile;

// The command method: UTF-16 in and out, every request and reply traced.
// Returns 0 whenever a reply was produced, error replies included; a
// negative code only when no reply could be made at all.
class CommandChannel : public ICommandInterface {
public:
    static constexpr long Failed = -2147467259L; // E_FAIL

    CommandChannel(RequestProcessor &processor, const TraceFile &trace);

    long command(const std::u16string &request, std::u16string &reply) override;

private:
    RequestProcessor &m_processor;
    const TraceFile &m_trace;
};

} // namespace cadengine
