#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <vector>

namespace cadengine {

// A small element tree for the documents the engine writes (replies and
// events). Values are escaped on output, so any path or caption round-trips.
class XmlNode {
public:
    explicit XmlNode(const QString &name);

    XmlNode &set(const QString &attribute, const QString &value);
    XmlNode &add(const XmlNode &child);

    QString name() const { return m_name; }
    QString toString() const;

    static QString escape(const QString &value);

private:
    QString m_name;
    QVector<QPair<QString, QString>> m_attributes;
    std::vector<XmlNode> m_children;
};

} // namespace cadengine
