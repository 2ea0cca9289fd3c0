/*
 * Shows a status strip while drawings load. started and stopped keep a list of paths in progress,
 * and the widget is visible while that list is non-empty. A one-second timer redraws the label
 * with the newest file's name and the seconds since the first of the batch began. Cancel only
 * re-emits cancelRequested.
 */
#include "ui/loadstatus.h"

#include "document/languagefile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace cadengine {

LoadStatus::LoadStatus(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(this)) {
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    m_bar->setRange(0, 0);
    m_bar->setMaximumWidth(160);
    m_bar->setTextVisible(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &LoadStatus::cancelRequested);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &LoadStatus::refresh);
    hide();
}

void LoadStatus::started(const QString &path) {
    // The clock restarts only for the first file of a batch, so later files share its elapsed
    // time.
    if (m_paths.isEmpty())
        m_clock.start();
    m_paths << path;
    // The language may have been set after this widget was built.
    m_cancel->setText(lngText("Batch/Cancel"));
    m_tick.start();
    refresh();
    show();
}

void LoadStatus::stopped(const QString &path) {
    // Only one occurrence is removed, so a path started twice needs two stops.
    m_paths.removeOne(path);
    if (m_paths.isEmpty()) {
        m_tick.stop();
        hide();
    }
    refresh();
}

QString LoadStatus::text() const {
    return m_label->text();
}

void LoadStatus::refresh() {
    if (m_paths.isEmpty()) {
        m_label->clear();
        return;
    }
    // Names the most recently started file. With three loading, the "more" text counts the 2
    // others.
    const QString name = QFileInfo(m_paths.last()).fileName();
    const qint64 seconds = m_clock.elapsed() / 1000;
    m_label->setText(
        m_paths.size() == 1
            ? lngText("Drawing/Loading").arg(name).arg(seconds)
            : lngText("Drawing/LoadingMore").arg(name).arg(m_paths.size() - 1).arg(seconds));
}

} // namespace cadengine
