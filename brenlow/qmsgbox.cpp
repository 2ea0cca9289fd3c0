/*
 * Shows modal boxes through QMessageBox while the caller keeps using its own Button bit values;
 * buttonPairs maps each bit to a Qt standard button in both directions. showBox first strips
 * unknown bits and falls back to Ok when none remain. In headless mode it only reports the text
 * and returns the default button. Otherwise it titles the box with the app title, or with the
 * application name when that is empty, and maps the answer back.
 */
#include "qmsgbox.h"

#include "cglobal.h"
#include "qheadless.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

const int allButtons = QMsgBox::Ok | QMsgBox::Cancel | QMsgBox::Yes | QMsgBox::No;

struct ButtonPair {
    int own;
    QMessageBox::StandardButton qt;
};

const ButtonPair buttonPairs[] = {{QMsgBox::Ok, QMessageBox::Ok},
                                  {QMsgBox::Cancel, QMessageBox::Cancel},
                                  {QMsgBox::Yes, QMessageBox::Yes},
                                  {QMsgBox::No, QMessageBox::No}};

int validButtons(int buttons) {
    const int valid = buttons & allButtons;
    return valid ? valid : QMsgBox::Ok;
}

QMessageBox::StandardButton standardOf(int button) {
    for (const ButtonPair &pair : buttonPairs)
        if (button == pair.own)
            return pair.qt;
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons toStandard(int buttons) {
    QMessageBox::StandardButtons standard;
    for (const ButtonPair &pair : buttonPairs)
        if (buttons & pair.own)
            standard |= pair.qt;
    return standard;
}

int fromStandard(int clicked) {
    for (const ButtonPair &pair : buttonPairs)
        if (clicked == pair.qt)
            return pair.own;
    return 0;
}

QString boxTitle() {
    const QString &title = CGlobal::getAppTitle();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

int showBox(QMessageBox::Icon icon, int level, const QString &text, int buttons, QWidget *parent) {
    buttons = validButtons(buttons);
    if (QHeadless::active()) {
        QHeadless::report(level, QStringLiteral("QMsgBox"), text);
        // Headless callers get the same answer a person would get by accepting the default.
        return QMsgBox::defaultButton(buttons);
    }
    QMessageBox box(icon, boxTitle(), text, toStandard(buttons), parent);
    box.setDefaultButton(standardOf(QMsgBox::defaultButton(buttons)));
    // Any result outside the four mapped buttons comes back as 0.
    return fromStandard(box.exec());
}

} // namespace

int QMsgBox::showWarning(const QString &text, int buttons, QWidget *parent) {
    return showBox(QMessageBox::Warning, 2, text, buttons, parent);
}

int QMsgBox::showInformation(const QString &text, int buttons, QWidget *parent) {
    return showBox(QMessageBox::Information, 3, text, buttons, parent);
}

int QMsgBox::defaultButton(int buttons) {
    buttons = validButtons(buttons);
    if (buttons & Ok)
        return Ok;
    if (buttons & Yes)
        return Yes;
    // buttons & -buttons keeps the lowest set bit; for example, Cancel|No (10) gives Cancel (2).
    return buttons & -buttons;
}
