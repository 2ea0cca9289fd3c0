/*
 * Runs one line of the command language. run splits off the command name, reports the echoed line,
 * dispatches by case-insensitive name and reports the outcome. Handlers act through EngineActions
 * and return a CommandOutcome whose message is reported as is on success or set into the Error
 * text on failure. User texts come from the current LanguageFile under Messages/, which
 * SetLanguage replaces. Batch, BatchPrint and PagetoCAD run callbacks registered with setTool, or
 * only report a message.
 */
#include "protocol/commandrunner.h"

#include "document/datafolder.h"
#include "protocol/engineactions.h"

#include <QColor>
#include <QRegularExpression>

namespace cadengine {

static CommandOutcome failure(const QString &message) {
    return CommandOutcome{false, message, false};
}

static CommandOutcome success(const QString &message = QString()) {
    return CommandOutcome{true, message, false};
}

static bool is(const QString &name, const char *command) {
    return name.compare(QLatin1String(command), Qt::CaseInsensitive) == 0;
}

// If the English file cannot be loaded an empty LanguageFile takes its place.
CommandRunner::CommandRunner(EngineActions &actions)
    : m_actions(actions),
      m_texts(LanguageFile::load(QStringLiteral("lng"), QStringLiteral("English"), QStringLiteral("lng"))
                  .value_or(LanguageFile())) {
    // A new control speaks English until SetLanguage says otherwise.
    LanguageFile::setCurrent(m_texts);
}

QString CommandRunner::say(const char *key) const {
    return m_texts.text(QStringLiteral("Messages/") + QLatin1String(key));
}

// Compared case-sensitively with lowercase words, so an answer element "ON" is refused, while a
// typed argument is lowercased before it gets here.
bool CommandRunner::isAnswerWord(const QString &text) {
    static const QStringList words = {QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("true"),
                                      QStringLiteral("false")};
    return words.contains(text);
}

// True when the line holds an odd number of double quotes, e.g. one opening quote without its
// closing one.
bool CommandRunner::hasOpenQuote(const QString &line) {
    return line.count(QLatin1Char('"')) % 2 == 1;
}

CommandOutcome CommandRunner::run(const QString &line, const QString &answer) {
    const QString text = line.trimmed();
    if (text.isEmpty())
        return success();
    const QString echo = text + (answer.isEmpty() ? QString() : " " + answer);
    // Splits at the first whitespace: "BackgroundColor 255 0 0" gives name BackgroundColor and
    // arguments "255 0 0".
    const int space = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString name = space < 0 ? text : text.left(space);
    const QString arguments = space < 0 ? QString() : text.mid(space).trimmed();
    // A new language shows from its own command line on.
    const bool switching = is(name, "SetLanguage");
    if (!switching)
        m_actions.report(say("Command").arg(echo));
    const CommandOutcome outcome = dispatch(name, arguments, answer);
    // Reported after dispatch so the echo uses the Command text of the language just loaded; if
    // loading failed the old text is used.
    if (switching)
        m_actions.report(say("Command").arg(echo));
    report(outcome);
    return outcome;
}

CommandOutcome CommandRunner::dispatch(const QString &name, const QString &arguments, const QString &answer) {
    if (is(name, "SetLanguage"))
        return setLanguage(arguments);
    if (is(name, "CommandLine"))
        return commandLine(arguments, answer);
    if (is(name, "BackgroundColor"))
        return backgroundColor(arguments);
    if (is(name, "shxdefaultpath"))
        return shxDefaultPath(arguments);
    if (is(name, "Open"))
        return open();
    if (is(name, "Batch"))
        return laterTool(name, say("BatchTool"));
    if (is(name, "BatchPrint"))
        return laterTool(name, say("BatchPrintTool"));
    if (is(name, "PagetoCAD"))
        return laterTool(name, say("PageToCadTool"));
    return failure(say("UnknownCommand").arg(name));
}

// Empty messages report nothing, so a plain success stays silent.
void CommandRunner::report(const CommandOutcome &outcome) {
    if (outcome.message.isEmpty())
        return;
    m_actions.report(outcome.ok ? outcome.message : say("Error").arg(outcome.message));
}

CommandOutcome CommandRunner::setLanguage(const QString &arguments) {
    if (arguments.isEmpty())
        return failure(say("NeedLanguage"));
    std::optional<LanguageFile> texts =
        LanguageFile::load(QStringLiteral("lng"), arguments, QStringLiteral("lng"));
    if (!texts)
        return failure(say("UnknownLanguage").arg(arguments, DataFolder::path() + QStringLiteral("lng")));
    // m_texts is replaced before the success message is built, so that message already comes in
    // the new language.
    m_texts = *texts;
    LanguageFile::setCurrent(m_texts);
    m_actions.setLanguage(m_texts.name());
    return success(say("Language").arg(m_texts.name()));
}

CommandOutcome CommandRunner::commandLine(const QString &arguments, const QString &answer) {
    // Typed as "CommandLine on"; in a request the word arrives as its own element.
    const QString word = answer.isEmpty() ? arguments.toLower() : answer;
    if (!isAnswerWord(word))
        return failure(say("NeedOnOff"));
    m_actions.showCommandLine(word == QLatin1String("on") || word == QLatin1String("true"));
    CommandOutcome outcome = success();
    // Set only when the separate answer element was taken; a word typed after the command leaves
    // it false.
    outcome.answerUsed = !answer.isEmpty();
    return outcome;
}

CommandOutcome CommandRunner::backgroundColor(const QString &arguments) {
    const QStringList parts = arguments.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QVector<int> rgb;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (ok && value >= 0 && value <= 255)
            rgb.append(value);
    }
    // Needs exactly three integers in 0..255: "256 0 0" keeps two values and "1 2 3 4" has four
    // parts, so both fail.
    if (parts.size() != 3 || rgb.size() != 3)
        return failure(say("NeedColor"));
    m_actions.setBackground(QColor(rgb[0], rgb[1], rgb[2]));
    return success();
}

CommandOutcome CommandRunner::shxDefaultPath(const QString &arguments) {
    QString folder = arguments;
    // Strips one pair of enclosing quotes, so a quoted folder with spaces is taken without them;
    // an empty result or any remaining quote is refused.
    if (folder.size() >= 2 && folder.startsWith(QLatin1Char('"')) && folder.endsWith(QLatin1Char('"')))
        folder = folder.mid(1, folder.size() - 2);
    if (folder.isEmpty() || folder.contains(QLatin1Char('"')))
        return failure(say("NeedFolder"));
    m_actions.setShxFolder(folder);
    return success(say("ShxFolder").arg(folder));
}

CommandOutcome CommandRunner::open() {
    const QStringList files = m_actions.chooseDrawings();
    QStringList errors;
    // Successes are reported at once and failures gathered, so a partial open reports the loaded
    // files, then one failure joining all errors with "; ".
    for (const QString &file : files) {
        DrawingInfo info;
        QString error;
        if (m_actions.load(file, info, error))
            m_actions.report(say("Opened").arg(info.file));
        else
            errors << error;
    }
    if (!errors.isEmpty())
        return failure(errors.join(QStringLiteral("; ")));
    // Choosing nothing reports NoDrawingChosen; when every file loads, only the Opened lines
    // appear.
    return success(files.isEmpty() ? say("NoDrawingChosen") : QString());
}

// Keyed by lowercase name; registering the same name again replaces the earlier callback.
void CommandRunner::setTool(const QString &command, std::function<void()> open) {
    m_tools.insert(command.toLower(), std::move(open));
}

CommandOutcome CommandRunner::laterTool(const QString &name, const QString &tool) {
    // A name with no callback gives an empty function here, so the command still succeeds and only
    // reports LaterTool with the command and tool names.
    if (const std::function<void()> open = m_tools.value(name.toLower())) {
        open();
        return success();
    }
    return success(say("LaterTool").arg(name, tool));
}

} // namespace cadengine
