/*
 * Keeps a read-only history of lines above a one-line input. Pressing Return trims the input,
 * clears the field and emits commandEntered unless the line was blank.
 */
#include "ui/commandlinepanel.h"

#include "document/languagefile.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace cadengine {

CommandLinePanel::CommandLinePanel(QWidget *parent)
    : QWidget(parent), m_history(new QPlainTextEdit(this)), m_input(new QLineEdit(this)) {
    m_history->setReadOnly(true);
    // Only the newest 2000 lines are kept; older ones drop off the top.
    m_history->setMaximumBlockCount(2000);
    // Five text lines plus 8 pixels for the frame; with a line spacing of 16 this gives 88.
    m_history->setFixedHeight(m_history->fontMetrics().lineSpacing() * 5 + 8);
    m_input->setPlaceholderText(lngText("Panel/Prompt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_history);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &CommandLinePanel::submit);
}

void CommandLinePanel::append(const QString &line) {
    m_history->appendPlainText(line);
}

QString CommandLinePanel::history() const {
    return m_history->toPlainText();
}

// Input of only spaces still clears the field but emits nothing.
void CommandLinePanel::submit() {
    const QString line = m_input->text().trimmed();
    m_input->clear();
    if (!line.isEmpty())
        emit commandEntered(line);
}

} // namespace cadengine
