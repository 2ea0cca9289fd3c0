#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace cadengine {

// What ran, and a line to type commands into.
class CommandLinePanel : public QWidget {
    Q_OBJECT
public:
    explicit CommandLinePanel(QWidget *parent = nullptr);

    void append(const QString &line);
    QString history() const;
    QLineEdit *input() const { return m_input; }

signals:
    void commandEntered(const QString &line);

private:
    void submit();

    QPlainTextEdit *m_history;
    QLineEdit *m_input;
};

} // namespace cadengine
