#pragma once

#include "render/batchjob.h"
#include "render/progressestimate.h"

#include <QPointer>
#include <QThread>
#include <QWidget>

class QFormLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace cadengine {

// What the batch tool windows share: the list of drawings (files, folders,
// open drawings), the output folder, start and cancel, a progress bar and a
// result line per drawing. The work runs on a thread of its own (and on as
// many more as the job asks for), so the window stays responsive; the bar
// shows the time left. Cancel and closing let the drawings at hand finish,
// start no more and keep everything written.
class BatchWindow : public QWidget {
    Q_OBJECT
public:
    ~BatchWindow() override;

    void addFiles(const QStringList &paths);
    // layout: what is printed of it (0: Model), named for the list.
    void addDrawing(const QString &name, std::shared_ptr<const Drawing> drawing, int layout = 0,
                    const QString &layoutName = QString());
    void clearInputs();
    int inputCount() const { return m_sources.size(); }
    void setOutputFolder(const QString &folder);
    QString outputFolder() const;

    // Asks before replacing outputs that exist; false when there was nothing to do or the user declined.
    bool start();
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }
    // What became of each drawing of the last run, one line each.
    QStringList results() const { return m_lines; }
    int failures() const { return m_failures; }

    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void fileDone(const cadengine::FileResult &result);
    void finished();

protected:
    BatchWindow(const QString &title, QWidget *frame);
    // The form below the list, for the window's own options.
    QFormLayout *options() const { return m_options; }
    // A job set up from the window's options; null with error when they do not make sense.
    virtual std::unique_ptr<BatchJob> createJob(QString &error) = 0;
    void closeEvent(QCloseEvent *event) override;
    void showLine(const QString &line);
    void refresh();
    // The drawing selected in the list, else the first; null when the list is empty.
    const BatchSource *currentSource() const;

private:
    void build();
    void addFromDialog();
    void addFolderFromDialog();
    void chooseOutputFolder();
    void fileFinished(int index, int total, const FileResult &result);
    void progressed(int finished, int total);
    void jobFinished();
    bool confirmReplacing(BatchJob &job);
    QStringList inputPaths() const;

    QVector<BatchSource> m_sources;
    QListWidget *m_list = nullptr;
    QFormLayout *m_options = nullptr;
    QLineEdit *m_folder = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<QThread> m_thread;
    BatchJob *m_job = nullptr;
    ProgressEstimate m_estimate;
    QStringList m_lines;
    int m_failures = 0;
};

} // namespace cadengine
