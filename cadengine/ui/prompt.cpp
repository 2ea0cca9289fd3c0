/*
 * Routes each question and file dialog through a test seam when one is set, otherwise returns a
 * fixed answer when unattended, otherwise shows the real Qt dialog. Every method checks in that
 * same order, so a seam overrides the unattended setting.
 */
#include "ui/prompt.h"

#include "document/languagefile.h"

#include <QFileDialog>

namespace cadengine {

// A function-local static, so the seam is created on first use and shared by every caller for the
// rest of the run.
Prompt::Answerer &Prompt::answerer() {
    static Answerer seam;
    return seam;
}

Prompt::FileChooser &Prompt::fileChooser() {
    static FileChooser seam;
    return seam;
}

void Prompt::setAnswerer(Answerer seam) {
    answerer() = std::move(seam);
}

void Prompt::setFileChooser(FileChooser seam) {
    fileChooser() = std::move(seam);
}

bool Prompt::isUnattended() {
    // Only the exact value "1" counts; any other value, or none, leaves dialogs shown.
    return qEnvironmentVariable("BRENLOW_NONINTERACTIVE") == QLatin1String("1");
}

// Example: with no answerer and unattended, asking with Yes|No and an unattended answer of No
// returns No without showing anything.
QMessageBox::StandardButton Prompt::ask(QWidget *parent, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton unattended) {
    if (answerer())
        return answerer()(text, buttons);
    if (isUnattended())
        return unattended;
    return QMessageBox::question(parent, lngText("Dialogs/Title"), text, buttons);
}

QString Prompt::saveFile(QWidget *parent, const QString &title, const QString &suggested,
                         const QString &filter, QString *selectedFilter) {
    // The chooser receives only the title and suggestion, so filter is ignored and selectedFilter
    // is left as it was.
    if (fileChooser())
        return fileChooser()(title, suggested);
    if (isUnattended())
        return QString();
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, selectedFilter);
}

QStringList Prompt::openFiles(QWidget *parent, const QString &title, const QString &filter) {
    // A chooser yields one path at most, so under a seam this returns either one file or an empty
    // list.
    if (fileChooser()) {
        const QString chosen = fileChooser()(title, QString());
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    if (isUnattended())
        return QStringList();
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

QString Prompt::openFile(QWidget *parent, const QString &title, const QString &start, const QString &filter) {
    if (fileChooser())
        return fileChooser()(title, start);
    if (isUnattended())
        return QString();
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString Prompt::folder(QWidget *parent, const QString &title, const QString &start) {
    if (fileChooser())
        return fileChooser()(title, start);
    if (isUnattended())
        return QString();
    return QFileDialog::getExistingDirectory(parent, title, start);
}

} // namespace cadengine
