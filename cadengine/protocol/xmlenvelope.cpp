/*
 * Builds the envelope strings from EngineContract's constants, read as Latin-1; wrap() puts a body
 * between header and footer without checking or escaping it.
 */
#include "protocol/xmlenvelope.h"

#include "enginecontract.h"

namespace cadengine {

QString XmlEnvelope::rootName() {
    return QString::fromLatin1(EngineContract::envelopeRoot);
}

QString XmlEnvelope::header() {
    return QString::fromLatin1(EngineContract::envelopeHeader);
}

QString XmlEnvelope::footer() {
    return QString::fromLatin1(EngineContract::envelopeFooter);
}

QString XmlEnvelope::wrap(const QString &body) {
    return header() + body + footer();
}

} // namespace cadengine
