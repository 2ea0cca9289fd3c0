#pragma once

#include <QString>

namespace cadengine {

// The envelope every request, reply and event document travels in.
class XmlEnvelope {
public:
    static QString rootName();
    static QString header();
    static QString footer();
    static QString wrap(const QString &body);
};

} // namespace cadengine
