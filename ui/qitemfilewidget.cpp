/*
 * Shows one recent-file row and turns clicks on it into requests to the list that holds it. Left
 * presses and releases on the icon and name labels reach eventFilter, which hands them to
 * onLeftButton; a release after a press runs openOrDrop. That either emits signal_open_file or,
 * for a path no longer on disk, warns, removes the path from the history store and emits
 * signal_remove_item. The remove button takes the same forget-then-remove path.
 */
#include "qitemfilewidget.h"

#include "logger.h"
#include "pathutils.h"
#include "qhistory.h"
#include "qmsgbox.h"
#include "uexception.h"
#include "uihelper.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace {

// One flag for all rows: a press on one row and a release on another still
// count as a click.
bool pressed = false;

bool isLeftButtonEvent(const QEvent *event) {
    // Only presses and releases pass; button() is the button that changed, so right and middle
    // clicks are ignored.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

} // namespace

QItemFileWidget::QItemFileWidget(QListWidgetItem *item, QWidget *parent) : QWidget(parent), listItem(item) {
    ui.setupUi(this);
    setStyleSheet(readStyleSheet(QStringLiteral(":/qss/item.css")));
    connect(ui.btnRemove, SIGNAL(clicked()), this, SLOT(onBtnRemove()));
    ui.labelItemIco->installEventFilter(this);
    ui.labelItemName->installEventFilter(this);
}

bool QItemFileWidget::eventFilter(QObject *watched, QEvent *event) {
    // The event is always handed on afterwards, so the labels keep their normal handling.
    if ((watched == ui.labelItemIco || watched == ui.labelItemName) && isLeftButtonEvent(event))
        onLeftButton(event->type());
    return QWidget::eventFilter(watched, event);
}

void QItemFileWidget::setFileInfo(const QString &path, const QString &name) {
    fileName = name;
    filePath = path;
    ui.labelItemName->setText(name);
    // Measure in the style sheet's font, not the default one.
    ui.labelItemName->ensurePolished();
    // Room left for the name. For example, a 300-pixel row with a 24-pixel icon, a 20-pixel button
    // and scaled(46) at 46 leaves 210; a name 250 pixels wide is then cut with an ellipsis on the
    // right.
    const int available = width() - ui.labelItemIco->width() - ui.btnRemove->width() - scaled(46);
    const QFontMetrics metrics = ui.labelItemName->fontMetrics();
    if (metrics.horizontalAdvance(name) > available) {
        ui.labelItemName->setText(metrics.elidedText(name, Qt::ElideRight, available));
        ui.labelItemName->setToolTip(name);
    } else {
        // A name that fits clears any tool tip left over from an earlier, longer name.
        ui.labelItemName->setToolTip(QString());
    }
}

void QItemFileWidget::onBtnRemove() {
    forgetFile();
    // listItem is only passed along; the list that owns it decides whether the row goes.
    emit signal_remove_item(listItem);
}

void QItemFileWidget::onLeftButton(QEvent::Type type) {
    if (type == QEvent::MouseButtonPress) {
        pressed = true;
    } else if (pressed) {
        pressed = false;
        openOrDrop();
    }
}

void QItemFileWidget::openOrDrop() {
    if (pathExists(filePath.toStdWString())) {
        emit signal_open_file(filePath);
        return;
    }
    QMsgBox::showWarning(tr("文件不存在！"), 1);
    forgetFile();
    emit signal_remove_item(listItem);
}

void QItemFileWidget::forgetFile() {
    // The row goes from the list whether or not the store could drop it.
    try {
        QHistory::instance()->removeFile(filePath.toStdWString());
    } catch (const UException &e) {
        logger::log(1, "qitemfilewidget", __LINE__, e.reportText());
    }
}
