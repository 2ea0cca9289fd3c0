#pragma once

#include "core/drawingdata.h"

#include <QWidget>

class QAction;

namespace cadengine {

// One open drawing: its model space fitted into the view.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    DrawingView(const QString &file, const DrawingData &data, QWidget *parent = nullptr);

    QString file() const { return m_file; }
    QString guid() const { return m_guid; }
    const DrawingData &data() const { return m_data; }

    void setBackground(const QColor &color);
    QList<QAction *> contextActions() const;

signals:
    // An entry of the view's context menu was chosen.
    void contextEntry(const QString &caption, const QString &handle);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *addEntry(const QString &caption);
    QTransform fit() const;

    QString m_file;
    QString m_guid;
    DrawingData m_data;
    QColor m_background = Qt::black;
};

} // namespace cadengine
