#pragma once

#include "protocol/commandoutcome.h"
#include "protocol/xmlnode.h"

#include <QStringList>
#include <optional>

namespace tinyxml2 {
class XMLElement;
}

namespace cadengine {

class CommandRunner;
class EngineActions;

// Turns one request document into its reply: the body's elements run in
// document order, and each gets one result element (or an error element)
// in the reply, in the same order. Nothing a request holds can stop the
// engine: every failure becomes an error element and a line in the
// command-line panel.
class RequestProcessor {
public:
    RequestProcessor(EngineActions &actions, CommandRunner &runner);

    QString process(const QString &request);

private:
    using Element = tinyxml2::XMLElement;

    QString parseFailure(const QString &request, const QString &reason);
    QStringList runBody(const Element *root);
    const Element *runCommand(const Element *element, QStringList &results);
    static QStringList quotedPieces(const Element *element, const Element *&next);
    QString strayCommand(const Element *element);
    QString commandResult(const QString &text, const CommandOutcome &outcome) const;
    QString answerResult(const QString &answer, const QString &line, const CommandOutcome &outcome);
    QString runElement(const Element *element);
    QString signToEvent(const Element *element);
    QString buttonMenu(const Element *element);
    QString load(const QString &path);
    QString drawingsList() const;

    XmlNode fail(const QString &element, const QString &message);
    static XmlNode errorNode(const QString &element, const QString &message);
    static std::optional<QString> unescapedLoadPath(const QString &request);

    EngineActions &m_actions;
    CommandRunner &m_runner;
};

} // namespace cadengine
