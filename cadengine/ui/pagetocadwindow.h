#pragma once

#include "document/drawing.h"

#include <QVector>
#include <QWidget>
#include <atomic>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

namespace cadengine {

// The page-to-CAD tool: the user picks a PDF file and some of its pages, and
// each page is read, away from the user interface, into a drawing of its own
// that the engine opens as a new, unsaved tab. A floating window owned by the
// engine's tool frame; closing it (or the frame) cancels the work cleanly.
class PageToCadWindow : public QWidget {
    Q_OBJECT
public:
    explicit PageToCadWindow(QWidget *frame);
    ~PageToCadWindow() override;

    // Lists the file's pages, all chosen; false with the reason shown when it cannot be read.
    bool setFile(const QString &path);
    QString file() const { return m_file; }
    int pageCount() const;
    void choosePages(const QVector<int> &pages);
    QVector<int> chosenPages() const;
    // Reads the chosen pages, one pageImported or failure line each, then finished.
    void importChosen();
    void cancel();
    bool isBusy() const { return m_worker != nullptr; }
    // One line per page read: what became of it.
    QStringList results() const;
    // The file's page count, or why it cannot be read.
    QString status() const;

signals:
    // name: the drawing's path, one that no file has.
    void pageImported(const QString &name, const cadengine::Drawing &drawing);
    // A line for the engine's command line.
    void notice(const QString &line);
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void browse();
    void showPages(int count);
    void setAllChosen(bool chosen);
    void pageDone(int page, bool ok, const Drawing &drawing, const QString &error);
    void workDone();
    void addResult(const QString &line);
    void refreshButtons();

    QString m_file;
    QLineEdit *m_path = nullptr;
    QListWidget *m_pages = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QListWidget *m_results = nullptr;
    QLabel *m_status = nullptr;
    QThread *m_worker = nullptr;
    std::atomic_bool m_cancelled{false};
};

} // namespace cadengine

Q_DECLARE_METATYPE(cadengine::Drawing)
