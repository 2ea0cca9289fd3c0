/*
 * Splits a typed line at its first whitespace into a command name, matched case-insensitively, and
 * the arguments. Each handler acts through EngineActions and returns an outcome of success,
 * message and whether the separate answer was used. run echoes the command before dispatching and
 * then reports the message, putting "Error: " before failures. Outcomes without a message print
 * nothing more.
 */
#include "core/commandrunner.h"

#include "core/engineactions.h"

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

CommandRunner::CommandRunner(EngineActions &actions) : m_actions(actions) {}

// The match is exact and case-sensitive, so "ON" given as an answer is refused. Typed arguments
// are lowercased before they get here.
bool CommandRunner::isAnswerWord(const QString &text) {
    static const QStringList words = {QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("true"),
                                      QStringLiteral("false")};
    return words.contains(text);
}

// An odd number of double quotes means a quote was opened and not closed. For example,
// `shxdefaultpath "fonts` has one.
bool CommandRunner::hasOpenQuote(const QString &line) {
    return line.count(QLatin1Char('"')) % 2 == 1;
}

CommandOutcome CommandRunner::run(const QString &line, const QString &answer) {
    const QString text = line.trimmed();
    if (text.isEmpty())
        return success();
    // The echo comes before dispatch, so the record shows the command even when its handler fails.
    m_actions.report(QStringLiteral("Command: ") + text + (answer.isEmpty() ? QString() : " " + answer));
    // For example, "BackgroundColor  0 0 0" gives the name BackgroundColor and the arguments "0 0
    // 0".
    const int space = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString name = space < 0 ? text : text.left(space);
    const QString arguments = space < 0 ? QString() : text.mid(space).trimmed();
    const CommandOutcome outcome = dispatch(name, arguments, answer);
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
        return laterTool(name, QStringLiteral("batch conversion"));
    if (is(name, "BatchPrint"))
        return laterTool(name, QStringLiteral("batch printing"));
    if (is(name, "PagetoCAD"))
        return laterTool(name, QStringLiteral("page-to-CAD"));
    // Any name not matched above fails, quoting the name as typed.
    return failure(QStringLiteral("Unknown command: %1").arg(name));
}

void CommandRunner::report(const CommandOutcome &outcome) {
    if (outcome.message.isEmpty())
        return;
    m_actions.report(outcome.ok ? outcome.message : QStringLiteral("Error: ") + outcome.message);
}

CommandOutcome CommandRunner::setLanguage(const QString &arguments) {
    if (arguments.isEmpty())
        return failure(QStringLiteral("SetLanguage needs a language name"));
    m_actions.setLanguage(arguments);
    return success(QStringLiteral("Language: %1").arg(arguments));
}

CommandOutcome CommandRunner::commandLine(const QString &arguments, const QString &answer) {
    // Typed as "CommandLine on"; in a request the word arrives as its own element.
    const QString word = answer.isEmpty() ? arguments.toLower() : answer;
    if (!isAnswerWord(word))
        return failure(QStringLiteral("CommandLine needs on or off"));
    m_actions.showCommandLine(word == QLatin1String("on") || word == QLatin1String("true"));
    CommandOutcome outcome = success();
    // Tells the caller the answer was consumed, so it is not taken as a command of its own.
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
    // Both counts must be 3. "10 20 300" has three parts but only two valid values, and "1 2 3 4"
    // has four parts; both fail.
    if (parts.size() != 3 || rgb.size() != 3)
        return failure(QStringLiteral("BackgroundColor needs three numbers from 0 to 255 (red green blue)"));
    m_actions.setBackground(QColor(rgb[0], rgb[1], rgb[2]));
    return success();
}

CommandOutcome CommandRunner::shxDefaultPath(const QString &arguments) {
    QString folder = arguments;
    // Only one surrounding pair is removed. An unquoted folder is also accepted.
    if (folder.size() >= 2 && folder.startsWith(QLatin1Char('"')) && folder.endsWith(QLatin1Char('"')))
        folder = folder.mid(1, folder.size() - 2);
    // Quotes left inside the folder are refused: "a"b" becomes a"b, which fails.
    if (folder.isEmpty() || folder.contains(QLatin1Char('"')))
        return failure(QStringLiteral("shxdefaultpath needs one folder, in double quotes"));
    m_actions.setShxFolder(folder);
    return success(QStringLiteral("SHX font folder: %1").arg(folder));
}

CommandOutcome CommandRunner::open() {
    // Each chosen file loads on its own. A failure does not stop the rest, successes are reported
    // as they happen, and all errors are joined into one failure.
    const QStringList files = m_actions.chooseDrawings();
    QStringList errors;
    for (const QString &file : files) {
        DrawingInfo info;
        QString error;
        if (m_actions.load(file, info, error))
            m_actions.report(QStringLiteral("Opened ") + info.file);
        else
            errors << error;
    }
    if (!errors.isEmpty())
        return failure(errors.join(QStringLiteral("; ")));
    // Choosing nothing is a success with a note, not an error.
    return success(files.isEmpty() ? QStringLiteral("Open: no drawing chosen") : QString());
}

CommandOutcome CommandRunner::laterTool(const QString &name, const QString &tool) {
    // Reported as a success with a message, so a script that calls these tools does not stop.
    return success(QStringLiteral("%1: the %2 tool is not available in this engine yet").arg(name, tool));
}

} // namespace cadengine
