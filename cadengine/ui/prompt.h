#pragma once

#include <QMessageBox>
#include <QStringList>
#include <functional>

class QWidget;

namespace cadengine {

// Every question the engine puts to the user, and every file dialog it
// opens, goes through here. Tests answer them through the seams below;
// without a seam and unattended (BRENLOW_NONINTERACTIVE=1, read here and
// nowhere else) nothing is shown and nothing waits: a question gets its
// unattended answer and a file dialog is cancelled.
class Prompt {
public:
    using Answerer =
        std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::StandardButtons buttons)>;
    // Returns the chosen path, or an empty one to cancel.
    using FileChooser = std::function<QString(const QString &title, const QString &suggested)>;

    static QMessageBox::StandardButton ask(QWidget *parent, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton unattended);
    // selectedFilter: in, the filter offered first; out, the one chosen.
    static QString saveFile(QWidget *parent, const QString &title, const QString &suggested,
                            const QString &filter, QString *selectedFilter = nullptr);
    static QStringList openFiles(QWidget *parent, const QString &title, const QString &filter);
    static QString openFile(QWidget *parent, const QString &title, const QString &start,
                            const QString &filter);
    static QString folder(QWidget *parent, const QString &title, const QString &start);

    static void setAnswerer(Answerer answerer);
    static void setFileChooser(FileChooser chooser);
    static bool isUnattended();

private:
    static Answerer &answerer();
    static FileChooser &fileChooser();
};

} // namespace cadengine
