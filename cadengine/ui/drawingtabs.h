#pragma once

#include "document/drawing.h"
#include "protocol/drawinginfo.h"

#include <QTabWidget>

namespace cadengine {

class DrawingView;

// The open drawings, one tab each; a path is open at most once.
class DrawingTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DrawingTabs(QWidget *parent = nullptr);

    // Opens the drawing in a new tab and makes it current, or makes it current when it is open.
    bool open(const QString &path, DrawingInfo &info, QString &error);
    // Shows a drawing read some other way (a converted DWG) in a new current tab under path.
    DrawingInfo add(const QString &path, Drawing drawing);
    // The tab of that file, or -1; two spellings of one path are one file.
    int find(const QString &path) const;
    QList<DrawingInfo> drawings() const;
    DrawingView *view(int index) const;
    DrawingView *currentView() const { return view(currentIndex()); }
    void setBackground(const QColor &color);

signals:
    void contextEntry(const QString &caption, const QString &handle);
    // The user picked another tab; it becomes current right after.
    void aboutToSwitch(int index);
    // The user picked another layout of the drawing at index; it becomes current right after.
    void layoutAboutToChange(int index, const QString &layout);
    // Something about a drawing the user should know, such as a damaged part.
    void notice(const QString &line);

private:
    DrawingInfo info(int index) const;
    void closeDrawing(int index);
    void connectView(DrawingView *view);

    QColor m_background = Qt::black;
};

} // namespace cadengine
