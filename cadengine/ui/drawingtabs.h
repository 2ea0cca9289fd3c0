#pragma once

#include "core/drawinginfo.h"

#include <QTabWidget>

namespace cadengine {

class DrawingView;

// The open drawings, one tab each; a path is open at most once.
class DrawingTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DrawingTabs(QWidget *parent = nullptr);

    bool open(const QString &path, DrawingInfo &info, QString &error);
    QList<DrawingInfo> drawings() const;
    DrawingView *view(int index) const;
    void setBackground(const QColor &color);

signals:
    void contextEntry(const QString &caption, const QString &handle);
    // The user picked another tab; it becomes current right after.
    void aboutToSwitch(int index);

private:
    int find(const QString &path) const;
    DrawingInfo info(int index) const;
    void closeDrawing(int index);

    QColor m_background = Qt::black;
};

} // namespace cadengine
