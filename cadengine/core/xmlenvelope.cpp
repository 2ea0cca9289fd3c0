/*
 * Supplies the fixed XML declaration, the root start tag and its closing tag; wrap() puts a body
 * between them unchanged, with CRLF breaks.
 */
#include "core/xmlenvelope.h"

namespace cadengine {

QString XmlEnvelope::rootName() {
    return QStringLiteral("cadsofttools");
}

QString XmlEnvelope::header() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">");
}

QString XmlEnvelope::footer() {
    return QStringLiteral("\r\n</cadsofttools>");
}

QString XmlEnvelope::wrap(const QString &body) {
    return header() + body + footer();
}

} // namespace cadengine
