#include "qappstartwidget.h"

#include "uihelper.h"

QAppStartWidget::QAppStartWidget(QWidget *parent) : QWidget(parent) {
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setStyleSheet(readStyleSheet(":/qss/appstart.css"));
    // Its own sheet wins over the window's: the splash shows the application icon.
    ui.labelImage->setStyleSheet("border-image:url(:/Images/label.vexmoor.png);");
}
