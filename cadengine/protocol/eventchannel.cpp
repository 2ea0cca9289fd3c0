/*
 * Keeps the set of event names the host turned on and raises only those. Raising builds the event
 * document, writes it to the trace file when one was given, then emits it through the raised
 * signal.
 */
#include "protocol/eventchannel.h"

#include "protocol/engineevent.h"
#include "protocol/tracefile.h"

namespace cadengine {

EventChannel::EventChannel(const TraceFile *trace, QObject *parent) : QObject(parent), m_trace(trace) {}

void EventChannel::subscribe(const QString &name, bool enabled) {
    if (enabled)
        m_subscribed.insert(name);
    else
        m_subscribed.remove(name);
}

bool EventChannel::isSubscribed(const QString &name) const {
    return m_subscribed.contains(name);
}

// A name that is not subscribed returns false before any document is built, so nothing is traced
// or emitted for it.
bool EventChannel::raise(const QString &name, const std::optional<XmlNode> &detail) {
    if (!isSubscribed(name))
        return false;
    const QString document = EngineEvent::document(name, detail);
    if (m_trace)
        m_trace->write("event", document);
    emit raised(document);
    return true;
}

} // namespace cadengine
