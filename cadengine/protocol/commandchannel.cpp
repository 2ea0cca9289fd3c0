#include "protocol/commandchannel.h"

#include "protocol/requestprocessor.h"
#include "protocol/tracefile.h"

#include <QString>
#include <exception>

namespace cadengine {

CommandChannel::CommandChannel(RequestProcessor &processor, const TraceFile &trace)
    : m_processor(processor), m_trace(trace) {}

long CommandChannel::command(const std::u16string &request, std::u16string &reply) {
    try {
        const QString text = QString::fromStdU16String(request);
        m_trace.write("request", text);
        const QString answer = m_processor.process(text);
        m_trace.write("reply", answer);
        reply = answer.toStdU16String();
        return 0;
    } catch (const std::exception &) {
        // Nothing may unwind into the host; a failed call is reported by its code.
        return Failed;
    }
}

} // namespace cadengine
