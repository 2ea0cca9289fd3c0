#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace cadengine {

// The engine's status line while drawings load: which file, for how long,
// a busy bar (the readers say nothing about how far they are) and Cancel.
// Hidden when nothing loads.
class LoadStatus : public QWidget {
    Q_OBJECT
public:
    explicit LoadStatus(QWidget *parent = nullptr);

    void started(const QString &path);
    void stopped(const QString &path);
    bool isBusy() const { return !m_paths.isEmpty(); }
    QString text() const;
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    void refresh();

    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QStringList m_paths;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

} // namespace cadengine
