/*
 * Writes an element tree as text, recursively. Attributes keep the order set() added them in,
 * repeated names included, and an element with no children is written self-closing. Only attribute
 * values are escaped; names are written as given.
 */
#include "protocol/xmlnode.h"

namespace cadengine {

XmlNode::XmlNode(const QString &name) : m_name(name) {}

XmlNode &XmlNode::set(const QString &attribute, const QString &value) {
    m_attributes.append({attribute, value});
    return *this;
}

XmlNode &XmlNode::add(const XmlNode &child) {
    m_children.push_back(child);
    return *this;
}

QString XmlNode::toString() const {
    QString text = QLatin1Char('<') + m_name;
    for (const auto &attribute : m_attributes)
        text += QStringLiteral(" %1=\"%2\"").arg(attribute.first, escape(attribute.second));
    if (m_children.empty())
        return text + QStringLiteral("/>");
    text += QLatin1Char('>');
    // Children are written in the order add() appended them, each one a complete element.
    for (const XmlNode &child : m_children)
        text += child.toString();
    return text + QStringLiteral("</") + m_name + QLatin1Char('>');
}

static QString escapeChar(QChar c) {
    switch (c.unicode()) {
    case '&':
        return QStringLiteral("&amp;");
    case '<':
        return QStringLiteral("&lt;");
    case '>':
        return QStringLiteral("&gt;");
    case '"':
        return QStringLiteral("&quot;");
    case '\'':
        return QStringLiteral("&apos;");
    default:
        // Raw line breaks and tabs in an attribute would be normalised to spaces by the reader.
        return QStringLiteral("&#%1;").arg(c.unicode());
    }
}

QString XmlNode::escape(const QString &value) {
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        // Characters below 0x20 become decimal references, so a tab is written as "&#9;" and a
        // line feed as "&#10;".
        const bool special = c.unicode() < 0x20 || QStringLiteral("&<>\"'").contains(c);
        if (special)
            text += escapeChar(c);
        else
            text += c;
    }
    return text;
}

} // namespace cadengine
