#pragma once

#include "protocol/commandoutcome.h"
#include "document/languagefile.h"

#include <QHash>
#include <QString>
#include <functional>

namespace cadengine {

class EngineActions;

// Runs one line of the engine's command language, whether it came in a
// request or was typed in the command-line panel. Command names ignore case.
class CommandRunner {
public:
    explicit CommandRunner(EngineActions &actions);

    // answer: the answer word ("on", "off", "true", "false") that followed
    // the line in the request, if any.
    CommandOutcome run(const QString &line, const QString &answer = QString());

    static bool isAnswerWord(const QString &text);
    // A quoted argument still open at the end of the line.
    static bool hasOpenQuote(const QString &line);

    // The engine's texts in the language set last (English at first).
    const LanguageFile &texts() const { return m_texts; }

    // What a tool command (Batch, BatchPrint, PagetoCAD) opens; without one
    // the command says that the tool is not available yet.
    void setTool(const QString &command, std::function<void()> open);

private:
    CommandOutcome dispatch(const QString &name, const QString &arguments, const QString &answer);
    CommandOutcome setLanguage(const QString &arguments);
    CommandOutcome commandLine(const QString &arguments, const QString &answer);
    CommandOutcome backgroundColor(const QString &arguments);
    CommandOutcome shxDefaultPath(const QString &arguments);
    CommandOutcome open();
    CommandOutcome laterTool(const QString &name, const QString &tool);
    void report(const CommandOutcome &outcome);
    QString say(const char *key) const;

    EngineActions &m_actions;
    LanguageFile m_texts;
    QHash<QString, std::function<void()>> m_tools;
};

} // namespace cadengine
