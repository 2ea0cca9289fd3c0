#pragma once

#include "protocol/xmlnode.h"

#include <QObject>
#include <QSet>
#include <optional>

namespace cadengine {

class TraceFile;

// Raises the events the host subscribed to, and only those.
class EventChannel : public QObject {
    Q_OBJECT
public:
    explicit EventChannel(const TraceFile *trace, QObject *parent = nullptr);

    void subscribe(const QString &name, bool enabled);
    bool isSubscribed(const QString &name) const;

    // True when the event went out.
    bool raise(const QString &name, const std::optional<XmlNode> &detail = std::nullopt);

signals:
    void raised(const QString &document);

private:
    const TraceFile *m_trace;
    QSet<QString> m_subscribed;
};

} // namespace cadengine
