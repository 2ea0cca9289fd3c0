#pragma once

#include <QString>

class QWidget;

// Modal message boxes with the product's title. buttons is an OR of Button
// values (0 counts as Ok); the result is the button chosen.
class QMsgBox {
public:
    enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8 };

    static int showWarning(const QString &text, int buttons, QWidget *parent = nullptr);
    static int showInformation(const QString &text, int buttons, QWidget *parent = nullptr);

    // The button a box answers with when nobody is there to choose: Ok, else Yes, else the first one offered.
    static int defaultButton(int buttons);
};
