/*
 * Builds event messages as XML text. names() is the fixed list of event names and isKnown() tests
 * exact, case-sensitive membership. document() puts the name as the Instruction of a Process node,
 * adds an optional detail node, nests Process in Event and wraps the result with XmlEnvelope.
 */
#include "core/engineevent.h"

#include "core/xmlenvelope.h"

namespace cadengine {

const QStringList &EngineEvent::names() {
    // A function-local static: the list is built on the first call and shared afterwards.
    static const QStringList all = {
        QStringLiteral("OnApplicationExeption"), QStringLiteral("OnCancelEntities"),
        QStringLiteral("OnChangeEntities"),      QStringLiteral("OnConfirmEntitiesDeletion"),
        QStringLiteral("OnCopyEntities"),        QStringLiteral("OnCreateEntities"),
        QStringLiteral("OnDeleteEntities"),      QStringLiteral("OnKeyDown"),
        QStringLiteral("OnLayoutBeforeChange"),  QStringLiteral("OnMeasure"),
        QStringLiteral("OnMenuButtonClick"),     QStringLiteral("OnMenuContextClick"),
        QStringLiteral("OnMouseDown"),           QStringLiteral("OnPaint"),
        QStringLiteral("OnPasteEntities"),       QStringLiteral("OnRedoEntities"),
        QStringLiteral("OnSelectEntity"),
    };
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
    // The body is the Event node's text, placed between the envelope's header and footer.
    return XmlEnvelope::wrap(XmlNode(QStringLiteral("Event")).add(process).toString());
}

} // namespace cadengine
