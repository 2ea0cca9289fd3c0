#pragma once

#include "ui_qappstartwidget.h"

#include <QWidget>

// The welcome panel that stands on screen while the main window is being
// built: a frameless, translucent tool window with the application's picture
// and two lines of text. It has no behaviour of its own.
class QAppStartWidget : public QWidget {
    Q_OBJECT
public:
    explicit QAppStartWidget(QWidget *parent);

private:
    Ui::QAppStartWidget ui;
};
