#include "qhomewidget.h"

#include "logger.h"
#include "qhistory.h"
#include "qitemfilewidget.h"
#include "uexception.h"
#include "uihelper.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace {

// A damaged, locked or unwritable history must not keep the editor from
// starting: the failure is logged and the page goes on without it.
void logFailure(const UException &e, int line) {
    logger::log(1, "qhomewidget", line, e.reportText());
}

QString utf8Text(const QRow &row, const wchar_t *name) {
    return QString::fromStdString(row[name].asString());
}

// The designed row height, grown with the fonts of the style sheets.
int rowHeight() {
    return scaled(30);
}

constexpr int listedRows = 10;

} // namespace

QHomeWidget::QHomeWidget(QWidget *parent) : QWidget(parent) {
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setStyleSheet(readStyleSheet(QStringLiteral(":/qss/home.css")));
    connect(ui.btnClear, SIGNAL(clicked()), this, SLOT(onBtnClear()));
    connect(ui.btnOpenFile, SIGNAL(clicked()), this, SLOT(onBtnOpenFile()));
    connect(ui.btnClose, SIGNAL(clicked()), this, SLOT(onClose()));
    ui.listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.frameRight->setStyleSheet(
        QStringLiteral("QFrame#frameRight{border: none;border-image: url(:/Images/bt.home.en.png);}"));
    installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    fitTenRows();
}

void QHomeWidget::fitTenRows() {
    // Heights in the style sheets' fonts: the list gets room for all ten rows
    // without scrolling, and the window grows around it.
    ensurePolished();
    ui.listWidget->setMinimumHeight(listedRows * rowHeight() + 2 * ui.listWidget->frameWidth());
    layout()->activate();
}

bool QHomeWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == this && dragStep(event))
        return true;
    // The main window appears after the page: bring the page back in front
    // once it is up, or a window manager leaves it behind.
    if (watched == parentWidget() && event->type() == QEvent::Show && isVisible())
        QTimer::singleShot(0, this, &QHomeWidget::bringToFront);
    return QWidget::eventFilter(watched, event);
}

void QHomeWidget::bringToFront() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void QHomeWidget::stayAboveParent() {
    // A tool window is kept above the window it is transient for; without a
    // native parent window yet, Qt would leave it standing on its own.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !windowHandle())
        return;
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());
}

void QHomeWidget::loadHistory() {
    ui.listWidget->clear();
    try {
        const QTable table = QHistory::instance()->queryFiles();
        QStringList listed;
        for (std::size_t i = 0; i < table.size(); ++i) {
            addRow(table.at(i));
            listed << utf8Text(table.at(i), L"filePath");
        }
        // Seen only with the debug log on.
        logger::log(3, "qhomewidget", __LINE__,
                    (QStringLiteral("recent files: ") + listed.join(" | ")).toStdWString());
    } catch (const UException &e) {
        logFailure(e, __LINE__);
    }
}

void QHomeWidget::onBtnClear() {
    try {
        QHistory::instance()->clearFiles();
        ui.listWidget->clear();
    } catch (const UException &e) {
        logFailure(e, __LINE__);
    }
}

void QHomeWidget::onBtnOpenFile() {
    close();
    emit signal_open_file(QString());
}

void QHomeWidget::onRemoveItem(QListWidgetItem *pItem) {
    if (!pItem)
        return;
    const int row = ui.listWidget->row(pItem);
    if (row >= 0)
        delete ui.listWidget->takeItem(row);
}

void QHomeWidget::onClose() {
    close();
}

void QHomeWidget::onOpenFile(const QString &filePath) {
    close();
    emit signal_open_file(filePath);
}

void QHomeWidget::showEvent(QShowEvent *event) {
    stayAboveParent();
    centreWindow(this, parentWidget());
    QWidget::showEvent(event);
    loadHistory();
}

void QHomeWidget::addRow(const QRow &row) {
    auto *item = new QListWidgetItem();
    auto *rowWidget = new QItemFileWidget(item);
    item->setSizeHint(QSize(rowWidget->width(), rowHeight()));
    connect(rowWidget, SIGNAL(signal_remove_item(QListWidgetItem *)), this,
            SLOT(onRemoveItem(QListWidgetItem *)));
    connect(rowWidget, SIGNAL(signal_open_file(const QString &)), this, SLOT(onOpenFile(const QString &)),
            Qt::QueuedConnection);
    rowWidget->setFileInfo(utf8Text(row, L"filePath"), utf8Text(row, L"fileName"));
    ui.listWidget->addItem(item);
    ui.listWidget->setItemWidget(item, rowWidget);
}

bool QHomeWidget::dragStep(QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        dragging = true;
        dragOffset = mouse->globalPos() - pos();
    } else if (type == QEvent::MouseButtonRelease) {
        dragging = false;
    } else {
        if (!dragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        move(mouse->globalPos() - dragOffset);
    }
    return true;
}
