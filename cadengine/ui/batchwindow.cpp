/*
 * Implements the shared batch window: an input list kept row-for-row with m_sources, the output
 * folder, start and cancel, a progress bar and a log. start gets a job from the subclass through
 * createJob and confirms replacing existing outputs. It then moves the job to a new QThread and
 * connects the job's signals back to this window. Progress and per-file results arrive through
 * progressed and fileFinished. When the thread finishes, jobFinished deletes the job and clears
 * the running state. The destructor and closeEvent cancel the job and wait for the thread, so
 * neither outlives the window.
 */
#include "ui/batchwindow.h"

#include "io/drawingloader.h"
#include "document/languagefile.h"
#include "render/inputfiles.h"
#include "ui/prompt.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace cadengine {

// Tool windows do not keep the application running. build must come before refresh, because
// refresh enables the buttons that build creates.
BatchWindow::BatchWindow(const QString &title, QWidget *frame) : QWidget(frame, Qt::Tool) {
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    build();
    refresh();
}

// After the wait, jobFinished is called directly, so the job is deleted while the window is still
// whole.
BatchWindow::~BatchWindow() {
    if (m_thread) {
        m_job->cancel();
        m_thread->wait();
        jobFinished();
    }
}

void BatchWindow::build() {
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *addFiles = new QPushButton(lngText("Batch/AddDrawings"), this);
    auto *addFolder = new QPushButton(lngText("Batch/AddFolder"), this);
    auto *remove = new QPushButton(lngText("Batch/Remove"), this);
    auto *clear = new QPushButton(lngText("Batch/Clear"), this);
    connect(addFiles, &QPushButton::clicked, this, &BatchWindow::addFromDialog);
    connect(addFolder, &QPushButton::clicked, this, &BatchWindow::addFolderFromDialog);
    // Each removal uses the item's current row, so m_sources and the list stay aligned even as
    // earlier deletions shift the rows.
    connect(remove, &QPushButton::clicked, this, [this] {
        for (QListWidgetItem *item : m_list->selectedItems()) {
            m_sources.remove(m_list->row(item));
            delete item;
        }
        refresh();
    });
    connect(clear, &QPushButton::clicked, this, &BatchWindow::clearInputs);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *button : {addFiles, addFolder, remove, clear})
        listButtons->addWidget(button);
    listButtons->addStretch(1);
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(m_list, 1);
    inputs->addLayout(listButtons);

    m_options = new QFormLayout;
    // The folder starts at the home directory and can be edited freely; only its trimmed text is
    // used.
    m_folder = new QLineEdit(QDir::homePath(), this);
    auto *browse = new QPushButton(lngText("Batch/Browse"), this);
    connect(browse, &QPushButton::clicked, this, &BatchWindow::chooseOutputFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    m_options->addRow(lngText("Batch/OutputFolder"), folderRow);

    m_progress = new QProgressBar(this);
    m_start = new QPushButton(lngText("Batch/Start"), this);
    m_cancel = new QPushButton(lngText("Batch/Cancel"), this);
    connect(m_start, &QPushButton::clicked, this, &BatchWindow::start);
    connect(m_cancel, &QPushButton::clicked, this, &BatchWindow::cancel);
    auto *run = new QHBoxLayout;
    run->addWidget(m_progress, 1);
    run->addWidget(m_start);
    run->addWidget(m_cancel);

    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inputs, 2);
    layout->addLayout(m_options);
    layout->addLayout(run);
    layout->addWidget(m_log, 1);
    resize(640, 560);
}

void BatchWindow::addFiles(const QStringList &paths) {
    // A collected source with a problem is still added, and its problem is shown in brackets after
    // the path.
    for (const BatchSource &source : InputFiles::collect(paths)) {
        m_sources << source;
        m_list->addItem(source.problem.isEmpty() ? source.path
                                                 : QStringLiteral("%1 (%2)").arg(source.path, source.problem));
    }
    refresh();
}

void BatchWindow::addDrawing(const QString &name, std::shared_ptr<const Drawing> drawing, int layout,
                             const QString &layoutName) {
    // An open drawing is held by shared pointer, so the job prints it without reading a file. A
    // layout of 0 is listed without a layout name.
    m_sources << BatchSource{name, std::move(drawing), QString(), QString(), layout};
    m_list->addItem(layout == 0 ? lngText("Batch/AsOpen").arg(name)
                                : lngText("Batch/AsOpenLayout").arg(name, layoutName));
    refresh();
}

const BatchSource *BatchWindow::currentSource() const {
    // When nothing valid is selected, the first source is used; an empty list gives null.
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_sources.size())
        return &m_sources[row];
    return m_sources.isEmpty() ? nullptr : &m_sources.first();
}

void BatchWindow::clearInputs() {
    m_sources.clear();
    m_list->clear();
    refresh();
}

void BatchWindow::setOutputFolder(const QString &folder) {
    m_folder->setText(folder);
}

QString BatchWindow::outputFolder() const {
    // The text is trimmed, so a folder of only spaces counts as empty in createJob's checks.
    return m_folder->text().trimmed();
}

void BatchWindow::addFromDialog() {
    QStringList patterns;
    for (const QString &suffix : DrawingLoader::suffixes())
        patterns << QStringLiteral("*.") + suffix;
    addFiles(Prompt::openFiles(this, lngText("Batch/AddDrawingsTitle"),
                               lngText("Batch/DrawingFilter").arg(patterns.join(QLatin1Char(' ')))));
}

void BatchWindow::addFolderFromDialog() {
    const QString folder = Prompt::folder(this, lngText("Batch/AddFolderTitle"), QDir::homePath());
    // An empty result means the dialog was cancelled, and nothing is added.
    if (!folder.isEmpty())
        addFiles({folder});
}

void BatchWindow::chooseOutputFolder() {
    const QString folder = Prompt::folder(this, lngText("Batch/OutputFolderTitle"), outputFolder());
    if (!folder.isEmpty())
        setOutputFolder(folder);
}

QStringList BatchWindow::inputPaths() const {
    QStringList paths;
    for (const BatchSource &source : m_sources)
        paths << source.path;
    return paths;
}

// If outputs exist, the message gives their count and the first one. Yes lets the job replace
// them, No (the default) runs without replacing, and Cancel stops the start.
bool BatchWindow::confirmReplacing(BatchJob &job) {
    const QStringList existing = job.existingOutputs(inputPaths());
    if (existing.isEmpty())
        return true;
    const QString text = lngText("Batch/ReplaceExisting").arg(existing.size()).arg(existing.first());
    const QMessageBox::StandardButton answer =
        Prompt::ask(this, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer == QMessageBox::Cancel)
        return false;
    job.setReplaceExisting(answer == QMessageBox::Yes);
    return true;
}

bool BatchWindow::start() {
    if (isRunning())
        return false;
    if (m_sources.isEmpty()) {
        showLine(lngText("Batch/NeedDrawings"));
        return false;
    }
    QString error;
    std::unique_ptr<BatchJob> job = createJob(error);
    if (!job) {
        showLine(error);
        return false;
    }
    // The sources are given to the job before the replace question, so the job can map inputs to
    // their outputs when asked.
    job->setSources(m_sources);
    if (!confirmReplacing(*job))
        return false;
    // Per-run state is reset only after confirmation, so a declined start keeps the previous run's
    // log and failure count.
    m_lines.clear();
    m_failures = 0;
    m_log->clear();
    m_progress->setFormat(QStringLiteral("%v/%m"));
    m_progress->setRange(0, job->count());
    m_progress->setValue(0);
    m_estimate.start(job->count());
    m_thread = new QThread(this);
    // The job is released into a raw pointer; from here, jobFinished deletes it.
    m_job = job.release();
    m_job->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_job, &BatchJob::run);
    connect(m_job, &BatchJob::fileFinished, this, &BatchWindow::fileFinished);
    connect(m_job, &BatchJob::progressed, this, &BatchWindow::progressed);
    // Directly: the thread object lives here, where a close may be waiting for it to end.
    connect(m_job, &BatchJob::finished, m_thread, &QThread::quit, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, this, &BatchWindow::jobFinished);
    m_thread->start();
    refresh();
    return true;
}

void BatchWindow::cancel() {
    if (m_job)
        m_job->cancel();
}

void BatchWindow::progressed(int finished, int total) {
    m_estimate.setFinished(finished);
    const double left = m_estimate.secondsLeft();
    // The plain count is shown once all files are done or while the estimate is negative;
    // otherwise the remaining time is added.
    m_progress->setFormat(finished >= total || left < 0
                              ? QStringLiteral("%v/%m")
                              : tr("%v/%m, %1 left").arg(ProgressEstimate::duration(left)));
    m_progress->setValue(finished);
}

void BatchWindow::fileFinished(int, int, const FileResult &result) {
    // Failures are counted for failures(), and every result line also goes to results() and the
    // log.
    if (result.failed())
        ++m_failures;
    showLine(result.line());
    emit fileDone(result);
}

void BatchWindow::jobFinished() {
    // Returns early when cleanup already ran. This happens when closeEvent or the destructor
    // called jobFinished, and the queued finished signal arrives afterwards.
    if (!m_thread)
        return;
    delete m_job;
    m_job = nullptr;
    // The thread is deleted later rather than at once, since this call may come from its own
    // finished signal.
    m_thread->deleteLater();
    m_thread = nullptr;
    refresh();
    emit finished();
}

void BatchWindow::showLine(const QString &line) {
    m_lines << line;
    m_log->appendPlainText(line);
}

void BatchWindow::refresh() {
    // Start needs an idle window and at least one source; Cancel is enabled only while a job runs.
    m_start->setEnabled(!isRunning() && !m_sources.isEmpty());
    m_cancel->setEnabled(isRunning());
}

// Closing while busy cancels the work and waits for the drawings at hand to be finished.
void BatchWindow::closeEvent(QCloseEvent *event) {
    // Same shutdown as the destructor: cancel, wait for the drawings at hand, then clean up before
    // accepting the close.
    if (m_thread) {
        m_job->cancel();
        m_thread->wait();
        jobFinished();
    }
    event->accept();
}

} // namespace cadengine
