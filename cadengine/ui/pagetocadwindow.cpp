/*
 * A tool window that turns chosen pages of a PDF into drawings. setFile opens the file only to
 * count its pages and fill a checklist. importChosen starts a worker QThread that opens the file
 * again, reads each chosen page into a Drawing and queues pageDone back onto the window's thread.
 * pageDone logs a line, emits notice, and emits pageImported for a page that was read and not
 * cancelled; workDone runs on the thread's finished signal. cancel only sets m_cancelled, which
 * the worker checks between pages and hands to readPage.
 */
#include "ui/pagetocadwindow.h"

#include "io/pdf/pdfimporter.h"
#include "document/languagefile.h"
#include "ui/prompt.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace cadengine {

PageToCadWindow::PageToCadWindow(QWidget *frame) : QWidget(frame, Qt::Tool) {
    setWindowTitle(lngText("PageToCad/Title"));
    setObjectName(QStringLiteral("PageToCad"));
    // Registers Drawing so its values can travel through queued cross-thread calls.
    qRegisterMetaType<cadengine::Drawing>();
    build();
    // Import starts disabled, since no pages are listed yet.
    refreshButtons();
}

PageToCadWindow::~PageToCadWindow() {
    // The worker's lambda uses this, so the thread is told to stop and waited for before the
    // window goes away.
    cancel();
    if (m_worker)
        m_worker->wait();
    delete m_worker;
}

void PageToCadWindow::build() {
    m_path = new QLineEdit(this);
    m_path->setPlaceholderText(lngText("PageToCad/PdfFile"));
    auto *browse = new QPushButton(lngText("Batch/Browse"), this);
    m_pages = new QListWidget(this);
    auto *all = new QPushButton(lngText("PageToCad/AllPages"), this);
    auto *none = new QPushButton(lngText("PageToCad/NoPages"), this);
    m_import = new QPushButton(lngText("PageToCad/OpenPages"), this);
    m_cancel = new QPushButton(lngText("Batch/Cancel"), this);
    m_progress = new QProgressBar(this);
    m_results = new QListWidget(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(lngText("PageToCad/File"), this), 0, 0);
    grid->addWidget(m_path, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(m_pages, 1, 0, 3, 3);
    grid->addWidget(all, 1, 3);
    grid->addWidget(none, 2, 3);
    grid->addWidget(m_status, 4, 0, 1, 4);
    grid->addWidget(m_progress, 5, 0, 1, 2);
    grid->addWidget(m_import, 5, 2);
    grid->addWidget(m_cancel, 5, 3);
    grid->addWidget(m_results, 6, 0, 1, 4);

    connect(browse, &QPushButton::clicked, this, &PageToCadWindow::browse);
    connect(m_path, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires on focus loss, so an unchanged path is not reopened.
        if (m_path->text() != m_file)
            setFile(m_path->text());
    });
    connect(all, &QPushButton::clicked, this, [this] { setAllChosen(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChosen(false); });
    connect(m_pages, &QListWidget::itemChanged, this, &PageToCadWindow::refreshButtons);
    connect(m_import, &QPushButton::clicked, this, &PageToCadWindow::importChosen);
    connect(m_cancel, &QPushButton::clicked, this, &PageToCadWindow::cancel);
}

void PageToCadWindow::browse() {
    const QString path =
        Prompt::openFile(this, lngText("PageToCad/ChooseTitle"), m_file, lngText("PageToCad/Filter"));
    if (!path.isEmpty())
        setFile(path);
    else if (Prompt::isUnattended())
        m_status->setText(lngText("PageToCad/NoDialog"));
}

bool PageToCadWindow::setFile(const QString &path) {
    m_file = path;
    m_path->setText(path);
    PdfImporter importer;
    QString error;
    const bool ok = importer.open(path, error);
    // The list is refilled from whatever page count the importer reports. The status shows that
    // count or the error.
    showPages(importer.pageCount());
    m_status->setText(ok ? lngText("PageToCad/PageCount").arg(importer.pageCount()) : error);
    return ok;
}

void PageToCadWindow::showPages(int count) {
    // Blocking signals keeps itemChanged from calling refreshButtons once per page; it runs once
    // at the end.
    const QSignalBlocker quiet(m_pages);
    m_pages->clear();
    for (int page = 1; page <= count; ++page) {
        auto *item = new QListWidgetItem(lngText("PageToCad/Page").arg(page), m_pages);
        // Page numbers are 1-based.
        item->setData(Qt::UserRole, page);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    refreshButtons();
}

int PageToCadWindow::pageCount() const {
    return m_pages->count();
}

void PageToCadWindow::setAllChosen(bool chosen) {
    const QSignalBlocker quiet(m_pages);
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->item(i)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    refreshButtons();
}

void PageToCadWindow::choosePages(const QVector<int> &pages) {
    const QSignalBlocker quiet(m_pages);
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->item(i)->setCheckState(pages.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
    refreshButtons();
}

QVector<int> PageToCadWindow::chosenPages() const {
    QVector<int> pages;
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->item(i)->checkState() == Qt::Checked)
            pages << m_pages->item(i)->data(Qt::UserRole).toInt();
    }
    return pages;
}

void PageToCadWindow::importChosen() {
    const QVector<int> pages = chosenPages();
    // Does nothing while a worker runs or when no page is ticked.
    if (isBusy() || pages.isEmpty())
        return;
    m_cancelled = false;
    m_results->clear();
    m_progress->setRange(0, pages.size());
    m_progress->setValue(0);
    // The worker reads this copy, so changing the file meanwhile does not affect a running import.
    const QString path = m_file;
    m_worker = QThread::create([this, path, pages] {
        PdfImporter importer;
        QString error;
        const bool opened = importer.open(path, error);
        for (int page : pages) {
            if (m_cancelled)
                break;
            Drawing drawing;
            // If opening failed, readPage is skipped and each page reports the opening error.
            const bool ok = opened && importer.readPage(page, drawing, error, &m_cancelled);
            // Queued so pageDone runs on the window's thread. The page's drawing and error are
            // copied into the call.
            QMetaObject::invokeMethod(
                this, [this, page, ok, drawing, error] { pageDone(page, ok, drawing, error); },
                Qt::QueuedConnection);
        }
    });
    connect(m_worker, &QThread::finished, this, &PageToCadWindow::workDone);
    m_worker->start();
    refreshButtons();
}

void PageToCadWindow::pageDone(int page, bool ok, const Drawing &drawing, const QString &error) {
    m_progress->setValue(m_progress->value() + 1);
    // A page read after cancel was pressed is logged as cancelled and not handed on.
    if (ok && m_cancelled) {
        addResult(lngText("PageToCad/PageCancelled").arg(page));
        return;
    }
    if (!ok) {
        addResult(error);
        return;
    }
    const QString name = PdfImporter::pageName(m_file, page);
    addResult(lngText("PageToCad/PageOpened")
                  .arg(page)
                  .arg(QDir::toNativeSeparators(name))
                  .arg(drawing.entityCount()));
    emit pageImported(name, drawing);
}

void PageToCadWindow::workDone() {
    // deleteLater frees the thread object only after the signal that led here has been handled.
    m_worker->deleteLater();
    m_worker = nullptr;
    if (m_cancelled)
        addResult(lngText("PageToCad/Cancelled"));
    refreshButtons();
    emit finished();
}

void PageToCadWindow::cancel() {
    m_cancelled = true;
}

void PageToCadWindow::addResult(const QString &line) {
    m_results->addItem(line);
    emit notice(lngText("PageToCad/Notice").arg(line));
}

QStringList PageToCadWindow::results() const {
    QStringList lines;
    for (int i = 0; i < m_results->count(); ++i)
        lines << m_results->item(i)->text();
    return lines;
}

QString PageToCadWindow::status() const {
    return m_status->text();
}

void PageToCadWindow::refreshButtons() {
    // Import is enabled only when idle with at least one page ticked; Cancel only while busy.
    m_import->setEnabled(!isBusy() && !chosenPages().isEmpty());
    m_cancel->setEnabled(isBusy());
}

void PageToCadWindow::closeEvent(QCloseEvent *event) {
    cancel();
    // Closing waits for the worker, which stops after its current page.
    if (m_worker)
        m_worker->wait();
    QWidget::closeEvent(event);
}

} // namespace cadengine
