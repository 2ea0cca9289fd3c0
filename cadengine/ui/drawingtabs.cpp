/*
 * Keeps one DrawingView tab per open file. open first looks for the file among the tabs by its
 * resolved path and, failing that, reads it with DrawingLoader. add wraps each drawing in a view,
 * gives it the stored background, forwards the view's signals and reports the drawing's notes as
 * notices. Closing removes the tab and deletes the view later.
 */
#include "ui/drawingtabs.h"

#include "io/drawingloader.h"
#include "ui/drawingview.h"
#include "ui/drawingviewcanvas.h"

#include <QFileInfo>
#include <QTabBar>

namespace cadengine {

// Two spellings of one file (relative, "..", symbolic links) are one drawing.
static QString identity(const QString &path) {
    // canonicalFilePath is empty when the file does not exist (a page tab's name, an unsaved
    // drawing), so the absolute path is used instead; "a/../b.dxf" under /home gives /home/b.dxf
    // either way.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

DrawingTabs::DrawingTabs(QWidget *parent) : QTabWidget(parent) {
    setTabsClosable(true);
    setMovable(false);
    setDocumentMode(true);
    connect(this, &QTabWidget::tabCloseRequested, this, &DrawingTabs::closeDrawing);
    // tabBarClicked comes before the current index changes; a click on the current tab or on empty
    // bar space (-1) emits nothing.
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != currentIndex())
            emit aboutToSwitch(index);
    });
}

bool DrawingTabs::open(const QString &path, DrawingInfo &result, QString &error) {
    // An open file is not read again; its existing tab is returned.
    const int existing = find(path);
    if (existing >= 0) {
        setCurrentIndex(existing);
        result = info(existing);
        return true;
    }
    LoadedDrawings loaded = DrawingLoader::load(path);
    if (!loaded.ok()) {
        error = loaded.error;
        return false;
    }
    result = add(path, std::move(loaded.drawings.first()));
    // A file of several drawings (PDF pages) opens one tab each; the first stays current.
    for (int page = 1; page < loaded.drawings.size(); ++page)
        add(QStringLiteral("%1 (page %2)").arg(path).arg(page + 1), std::move(loaded.drawings[page]));
    // add made each page current in turn; this returns to the first page, the drawing whose info
    // is returned.
    setCurrentIndex(result.index);
    return true;
}

DrawingInfo DrawingTabs::add(const QString &path, Drawing drawing) {
    // The absolute path, not the canonical one, becomes the view's file.
    const QString file = QFileInfo(path).absoluteFilePath();
    // Copied before the drawing is moved into the view.
    const QStringList notes = drawing.notes;
    auto *view = new DrawingView(file, std::move(drawing), this);
    view->setBackground(m_background);
    connectView(view);
    const int index = addTab(view, QFileInfo(path).fileName());
    setTabToolTip(index, view->file());
    setCurrentIndex(index);
    // Both the loader's notes and the display list's notes are reported, each prefixed with the
    // file.
    for (const QString &note : notes + view->canvas()->displayList().notes())
        emit notice(QStringLiteral("%1: %2").arg(file, note));
    return info(index);
}

void DrawingTabs::connectView(DrawingView *view) {
    connect(view, &DrawingView::contextEntry, this, &DrawingTabs::contextEntry);
    // The index is looked up when the signal comes, since closing earlier tabs shifts it.
    connect(view, &DrawingView::closeRequested, this, [this, view] { closeDrawing(indexOf(view)); });
    connect(view, &DrawingView::layoutAboutToChange, this,
            [this, view](const QString &layout) { emit layoutAboutToChange(indexOf(view), layout); });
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
    // Stored so that tabs added later start with this color.
    m_background = color;
    for (int i = 0; i < count(); ++i)
        view(i)->setBackground(color);
}

int DrawingTabs::find(const QString &path) const {
    const QString key = identity(path);
    for (int i = 0; i < count(); ++i) {
        // Page tabs carry a " (page n)" suffix, so such a path only matches its own tab.
        if (identity(view(i)->file()) == key)
            return i;
    }
    return -1;
}

DrawingInfo DrawingTabs::info(int index) const {
    // index is the tab's position now; it changes as earlier tabs close.
    return DrawingInfo{view(index)->file(), index, view(index)->guid()};
}

void DrawingTabs::closeDrawing(int index) {
    QWidget *page = widget(index);
    if (!page)
        return;
    // removeTab does not delete the page; deleteLater waits until control returns to the event
    // loop, so a view that asked to close is not destroyed inside its own signal.
    removeTab(index);
    page->deleteLater();
}

} // namespace cadengine
