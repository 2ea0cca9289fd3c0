/*
 * Lists the event names a host can subscribe to, taken from the engine contract, and builds the
 * XML document that carries one raised event inside the reply envelope.
 */
#include "protocol/engineevent.h"

#include "enginecontract.h"
#include "protocol/xmlenvelope.h"

namespace cadengine {

const QStringList &EngineEvent::names() {
    // Built once on the first call from the contract's Latin-1 names; every later call returns the
    // same list.
    static const QStringList all = [] {
        QStringList list;
        for (const char *name : EngineContract::eventNames)
            list << QString::fromLatin1(name);
        return list;
    }();
    return all;
}

bool EngineEvent::isKnown(const QString &name) {
    return names().contains(name);
}

QString EngineEvent::document(const QString &name, const std::optional<XmlNode> &detail) {
    XmlNode process(QStringLiteral("Process"));
    process.set(QStringLiteral("Instruction"), name);
    if (detail)
        process.add(*detail);
    return XmlEnvelope::wrap(XmlNode(QStringLiteral("Event")).add(process).toString());
}

} // namespace cadengine
