/*
 * Answers one XML request from the host: it checks the envelope root, runs each child element in
 * order, and wraps their results, one per line, in a reply envelope. Command elements go through
 * CommandRunner, which joins pieces the host split at commas and takes a following answer word.
 * The other elements map onto EngineActions: load, event subscription, adding buttons and the
 * drawings list. Each failure becomes an <error> element naming the element and the message.
 * Failures built through fail are also reported to the command-line panel.
 */
#include "protocol/requestprocessor.h"

#include "protocol/commandrunner.h"
#include "protocol/engineactions.h"
#include "protocol/engineevent.h"
#include "document/languagefile.h"
#include "protocol/xmlenvelope.h"

#include <QRegularExpression>
#include <tinyxml2.h>

namespace cadengine {

static QString attribute(const tinyxml2::XMLElement *element, const char *name) {
    return QString::fromUtf8(element->Attribute(name));
}

static bool isCommand(const tinyxml2::XMLElement *element) {
    return element && qstrcmp(element->Name(), "command") == 0;
}

// An answer is a command element whose text CommandRunner accepts as an answer word.
static bool isAnswer(const tinyxml2::XMLElement *element) {
    return isCommand(element) && CommandRunner::isAnswerWord(attribute(element, "text"));
}

static QString result(const QString &element, const QString &key, const QString &value, XmlNode content) {
    return XmlNode(element).set(key, value).add(content).toString();
}

RequestProcessor::RequestProcessor(EngineActions &actions, CommandRunner &runner)
    : m_actions(actions), m_runner(runner) {}

QString RequestProcessor::process(const QString &request) {
    // A blank request fails before parsing, and its error names #document because there is no
    // element.
    if (request.trimmed().isEmpty())
        return XmlEnvelope::wrap(
            fail(QStringLiteral("#document"), QStringLiteral("Empty request")).toString());
    const QByteArray utf8 = request.toUtf8();
    tinyxml2::XMLDocument document;
    if (document.Parse(utf8.constData(), size_t(utf8.size())) != tinyxml2::XML_SUCCESS)
        return parseFailure(request, QString::fromUtf8(document.ErrorStr()));
    const tinyxml2::XMLElement *root = document.RootElement();
    if (!root)
        return XmlEnvelope::wrap(
            fail(QStringLiteral("#document"), QStringLiteral("No root element")).toString());
    if (QString::fromUtf8(root->Name()) != XmlEnvelope::rootName()) {
        const QString message = QStringLiteral("The root element must be <%1>").arg(XmlEnvelope::rootName());
        return XmlEnvelope::wrap(fail(QString::fromUtf8(root->Name()), message).toString());
    }
    // Results are joined with CRLF inside the envelope, in the order of their elements.
    return XmlEnvelope::wrap(runBody(root).join(QStringLiteral("\r\n")));
}

QString RequestProcessor::parseFailure(const QString &request, const QString &reason) {
    // The host inserts load paths unescaped, so a path with a double quote breaks the XML.
    if (const std::optional<QString> path = unescapedLoadPath(request))
        return XmlEnvelope::wrap(load(*path));
    const QString message = QStringLiteral("The request is not well-formed XML: ") + reason;
    return XmlEnvelope::wrap(fail(QStringLiteral("#document"), message).toString());
}

std::optional<QString> RequestProcessor::unescapedLoadPath(const QString &request) {
    // Matches a request that is only the fixed root around one self-closing load, with an optional
    // XML declaration. The greedy capture runs to the last quote before />, so quotes inside the
    // path stay part of it.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:<\\?xml[^>]*\\?>)?\\s*<cadsofttools(?:\\s[^>]*)?>\\s*"
                       "<load\\s+file=\"(.*)\"\\s*/>\\s*</cadsofttools>\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(request);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QStringList RequestProcessor::runBody(const Element *root) {
    QStringList results;
    const Element *element = root->FirstChildElement();
    // runCommand may consume several siblings (split pieces and an answer), so it returns where to
    // continue instead of advancing by one.
    while (element) {
        if (isCommand(element)) {
            element = runCommand(element, results);
        } else {
            results << runElement(element);
            element = element->NextSiblingElement();
        }
    }
    return results;
}

const tinyxml2::XMLElement *RequestProcessor::runCommand(const Element *element, QStringList &results) {
    // A command without a text attribute, or one holding only an answer word, is reported as stray
    // and skipped.
    if (!element->Attribute("text") || isAnswer(element)) {
        results << strayCommand(element);
        return element->NextSiblingElement();
    }
    const Element *next = element->NextSiblingElement();
    const QStringList pieces = quotedPieces(element, next);
    const QString line = pieces.join(QLatin1Char(','));
    // Only an answer word right after the last piece applies. It is consumed so that it is not run
    // as a command of its own.
    const QString answer = isAnswer(next) ? attribute(next, "text") : QString();
    if (!answer.isEmpty())
        next = next->NextSiblingElement();
    const CommandOutcome outcome = m_runner.run(line, answer);
    // Each piece gets its own result with the shared outcome, so the host gets one reply per
    // element it sent; for example, pieces "a" and "b" give two results for the single run of
    // "a,b".
    for (const QString &piece : pieces)
        results << commandResult(piece, outcome);
    if (!answer.isEmpty())
        results << answerResult(answer, line, outcome);
    return next;
}

// The host splits its lines at commas, so a quoted folder with a comma arrives in pieces.
QStringList RequestProcessor::quotedPieces(const Element *element, const Element *&next) {
    QStringList pieces{attribute(element, "text")};
    // Pieces are added while the joined line still has an open quote and the next element is a
    // command that is not an answer. For example, texts "C:/x and y" join to "C:/x,y". When the
    // elements run out, the line runs with the quote still open.
    while (CommandRunner::hasOpenQuote(pieces.join(QLatin1Char(','))) && isCommand(next) && !isAnswer(next)) {
        pieces << attribute(next, "text");
        next = next->NextSiblingElement();
    }
    return pieces;
}

QString RequestProcessor::strayCommand(const Element *element) {
    const QString text = attribute(element, "text");
    // Attribute() returns null for a missing text attribute, which tells it apart from an empty
    // one.
    const QString message = element->Attribute("text")
                                ? QStringLiteral("The answer word \"%1\" follows no command").arg(text)
                                : QStringLiteral("A command element needs a text attribute");
    return fail(QStringLiteral("command"), message).set(QStringLiteral("text"), text).toString();
}

QString RequestProcessor::commandResult(const QString &text, const CommandOutcome &outcome) const {
    // A failed outcome goes through errorNode, so nothing is written to the command-line panel
    // from here.
    if (!outcome.ok)
        return errorNode(QStringLiteral("command"), outcome.message)
            .set(QStringLiteral("text"), text)
            .toString();
    XmlNode content(QStringLiteral("Result"));
    if (!outcome.message.isEmpty())
        content.set(QStringLiteral("message"), outcome.message);
    return result(QStringLiteral("command"), QStringLiteral("text"), text, content);
}

QString RequestProcessor::answerResult(const QString &answer, const QString &line,
                                       const CommandOutcome &outcome) {
    // answerUsed comes from the runner. An answer the command did not use is an error that names
    // both the word and the line.
    if (outcome.answerUsed)
        return result(QStringLiteral("command"), QStringLiteral("text"), answer,
                      XmlNode(QStringLiteral("Result")));
    const QString message =
        QStringLiteral("The answer word \"%1\" does not apply to \"%2\"").arg(answer, line);
    return fail(QStringLiteral("command"), message).set(QStringLiteral("text"), answer).toString();
}

QString RequestProcessor::runElement(const Element *element) {
    const QString name = QString::fromUtf8(element->Name());
    if (name == QLatin1String("signtoevent"))
        return signToEvent(element);
    if (name == QLatin1String("buttonmenu"))
        return buttonMenu(element);
    if (name == QLatin1String("load"))
        return load(attribute(element, "file"));
    if (name == QLatin1String("getdrawingslist"))
        return drawingsList();
    return fail(name, QStringLiteral("Unknown element <%1>").arg(name)).toString();
}

QString RequestProcessor::signToEvent(const Element *element) {
    const QString name = attribute(element, "Event");
    const QString enabled = attribute(element, "Enabled");
    // Enabled is compared without case. Any value but true or false is refused, but only after the
    // event name has been checked.
    const bool on = enabled.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const bool off = enabled.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (!EngineEvent::isKnown(name))
        return fail(QStringLiteral("signtoevent"), QStringLiteral("Unknown event \"%1\"").arg(name))
            .toString();
    if (!on && !off)
        return fail(QStringLiteral("signtoevent"), QStringLiteral("Enabled must be True or False"))
            .toString();
    m_actions.subscribe(name, on);
    return XmlNode(QStringLiteral("signtoevent"))
        .set(QStringLiteral("Event"), name)
        .set(QStringLiteral("Enabled"), on ? QStringLiteral("True") : QStringLiteral("False"))
        .add(XmlNode(QStringLiteral("Result")))
        .toString();
}

QString RequestProcessor::buttonMenu(const Element *element) {
    const QString tag = QStringLiteral("buttonmenu");
    // Mode is compared without case, and only ADD goes on to build a button.
    if (attribute(element, "Mode").compare(QLatin1String("ADD"), Qt::CaseInsensitive) != 0)
        return fail(tag, QStringLiteral("Only Mode=\"ADD\" is supported")).toString();
    MenuButton button;
    button.caption = attribute(element, "Caption");
    button.toolBar = attribute(element, "ToolBar");
    button.page = attribute(element, "Page");
    bool typeOk = false;
    button.type = attribute(element, "Type").toInt(&typeOk);
    // Type must parse as an integer, so for example Type="large" is refused.
    if (button.caption.isEmpty() || !typeOk)
        return fail(tag, QStringLiteral("A button needs a Caption and a numeric Type")).toString();
    XmlNode content(QStringLiteral("Result"));
    if (const Element *icon = element->FirstChildElement("icon")) {
        // Whitespace and line breaks are stripped before decoding. Bad Base64 still adds the
        // button, without an icon, and says so in message.
        const QByteArray base64 = attribute(icon, "img").simplified().remove(' ').toLatin1();
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            button.icon = *decoded;
        else
            content.set(QStringLiteral("message"),
                        QStringLiteral("The icon is not valid Base64; no icon shown"));
    }
    // The handle returned by addButton goes back to the host in the result.
    content.set(QStringLiteral("handle"), m_actions.addButton(button));
    return result(tag, QStringLiteral("Caption"), button.caption, content);
}

QString RequestProcessor::load(const QString &path) {
    if (path.isEmpty())
        return fail(QStringLiteral("load"), QStringLiteral("load needs a file")).toString();
    DrawingInfo info;
    QString error;
    // On failure the engine's error and the requested path are returned. On success the reply
    // reports and echoes info.file rather than the requested path.
    if (!m_actions.load(path, info, error))
        return fail(QStringLiteral("load"), error).set(QStringLiteral("file"), path).toString();
    m_actions.report(QStringLiteral("Opened ") + info.file);
    XmlNode content(QStringLiteral("Result"));
    content.set(QStringLiteral("index"), QString::number(info.index)).set(QStringLiteral("guid"), info.guid);
    return result(QStringLiteral("load"), QStringLiteral("file"), info.file, content);
}

QString RequestProcessor::drawingsList() const {
    XmlNode list(QStringLiteral("Drawings"));
    // With no drawing open the reply holds an empty <Drawings> inside Result.
    for (const DrawingInfo &info : m_actions.drawings()) {
        list.add(XmlNode(QStringLiteral("Drawing"))
                     .set(QStringLiteral("file"), info.file)
                     .set(QStringLiteral("index"), QString::number(info.index))
                     .set(QStringLiteral("guid"), info.guid));
    }
    return XmlNode(QStringLiteral("getdrawingslist"))
        .add(XmlNode(QStringLiteral("Result")).add(list))
        .toString();
}

// fail writes the message to the command-line panel through the localized Messages/Error text and
// returns the error node; errorNode only builds the node.
XmlNode RequestProcessor::fail(const QString &element, const QString &message) {
    m_actions.report(lngText("Messages/Error").arg(message));
    return errorNode(element, message);
}

XmlNode RequestProcessor::errorNode(const QString &element, const QString &message) {
    return XmlNode(QStringLiteral("error"))
        .set(QStringLiteral("element"), element)
        .set(QStringLiteral("message"), message);
}

} // namespace cadengine
