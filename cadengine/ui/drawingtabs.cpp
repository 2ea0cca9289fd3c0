#include "ui/drawingtabs.h"

#include "core/dxfreader.h"
#include "ui/drawingview.h"

#include <QFileInfo>
#include <QTabBar>

namespace cadengine {

// Two spellings of one file (relative, "..", symbolic links) are one drawing.
static QString identity(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

DrawingTabs::DrawingTabs(QWidget *parent) : QTabWidget(parent) {
    setTabsClosable(true);
    setMovable(false);
    setDocumentMode(true);
    connect(this, &QTabWidget::tabCloseRequested, this, &DrawingTabs::closeDrawing);
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != currentIndex())
            emit aboutToSwitch(index);
    });
}

bool DrawingTabs::open(const QString &path, DrawingInfo &result, QString &error) {
    const int existing = find(path);
    if (existing >= 0) {
        setCurrentIndex(existing);
        result = info(existing);
        return true;
    }
    DrawingData data;
    if (!DxfReader::read(path, data, error))
        return false;
    auto *view = new DrawingView(QFileInfo(path).absoluteFilePath(), data, this);
    view->setBackground(m_background);
    connect(view, &DrawingView::contextEntry, this, &DrawingTabs::contextEntry);
    connect(view, &DrawingView::closeRequested, this, [this, view] { closeDrawing(indexOf(view)); });
    const int index = addTab(view, QFileInfo(path).fileName());
    setTabToolTip(index, view->file());
    setCurrentIndex(index);
    result = info(index);
    return true;
}

QList<DrawingInfo> DrawingTabs::drawings() const {
    QList<DrawingInfo> list;
    for (int i = 0; i < count(); ++i)
        list << info(i);
    return list;
}

DrawingView *DrawingTabs::view(int index) const {
    return qobject_cast<DrawingView *>(widget(index));
}

void DrawingTabs::setBackground(const QColor &color) {
    m_background = color;
    for (int i = 0; i < count(); ++i)
        view(i)->setBackground(color);
}

int DrawingTabs::find(const QString &path) const {
    const QString key = identity(path);
    for (int i = 0; i < count(); ++i) {
        if (identity(view(i)->file()) == key)
            return i;
    }
    return -1;
}

DrawingInfo DrawingTabs::info(int index) const {
    return DrawingInfo{view(index)->file(), index, view(index)->guid()};
}

void DrawingTabs::closeDrawing(int index) {
    QWidget *page = widget(index);
    if (!page)
        return;
    removeTab(index);
    page->deleteLater();
}

} // namespace cadengine
