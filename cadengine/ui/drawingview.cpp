/*
 * Shows and edits one drawing held by value; the canvas, layer panel, layout bar, status line and
 * DrawingEditor are all built over that one Drawing. Context menu entries are actions on the view,
 * each emitting contextEntry as well as doing its own work. Editor changes flow back to the canvas
 * (rebuild or repaint) and to the tab title, and saving goes through the editor, with results
 * reported as notices.
 */
#include "ui/drawingview.h"

#include "document/languagefile.h"

#include "edit/drawingeditor.h"
#include "io/documentsaver.h"
#include "ui/prompt.h"
#include "ui/drawingviewcanvas.h"
#include "ui/layerpanel.h"
#include "ui/layoutbar.h"
#include "ui/prompt.h"
#include "ui/statusline.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QUuid>

namespace cadengine {

namespace {

// Zoom in multiplies the scale by 1.25, zoom out by 0.8.
constexpr double zoomStep = 1.25;
constexpr double pickPixels = 5.0; // how near a click must come to an entity

// Names in layouts() order, so a LayoutBar index is also an index into layouts(), which setLayout,
// setBlock and layoutName rely on.
QStringList layoutNames(const Drawing &drawing) {
    QStringList names;
    for (const Layout &layout : drawing.layouts())
        names << layout.name;
    return names;
}

} // namespace

// m_drawing is declared before the child widgets, so it is filled before they are built over it.
DrawingView::DrawingView(const QString &file, Drawing drawing, QWidget *parent)
    : QWidget(parent), m_file(file), m_guid(QUuid::createUuid().toString()), m_drawing(std::move(drawing)),
      m_canvas(new DrawingViewCanvas(m_drawing, this)),
      m_layerPanel(new LayerPanel(m_drawing.layers(), this)),
      m_layoutBar(new LayoutBar(layoutNames(m_drawing), this)),
      m_statusLine(new StatusLine(m_drawing.header.units, this)),
      m_editor(new DrawingEditor(m_drawing, m_file, this)) {
    buildEntries();
    buildLayout();
    buildEditing();
    connect(m_canvas, &DrawingViewCanvas::cursorMoved, m_statusLine, &StatusLine::showPosition);
    connect(m_layerPanel, &LayerPanel::shownChanged, m_canvas, &DrawingViewCanvas::setLayerShown);
    // Reports the name of the layout about to become current, taken from its tab text.
    connect(m_layoutBar, &LayoutBar::aboutToSwitch, this,
            [this](int index) { emit layoutAboutToChange(m_layoutBar->tabText(index)); });
    connect(m_layoutBar, &QTabBar::currentChanged, m_canvas, &DrawingViewCanvas::setLayout);
}

void DrawingView::buildEntries() {
    // Each entry first emits contextEntry through addEntry, then does its own work.
    connect(addEntry(lngText("Context/ZoomExtents")), &QAction::triggered, this, &DrawingView::zoomExtents);
    connect(addEntry(lngText("Context/ZoomIn")), &QAction::triggered, this, &DrawingView::zoomIn);
    connect(addEntry(lngText("Context/ZoomOut")), &QAction::triggered, this, &DrawingView::zoomOut);
    m_panAction = addEntry(lngText("Context/Pan"));
    m_panAction->setCheckable(true);
    // setPanMode and togglePanMode go through this action, so its check mark and the canvas mode
    // always agree.
    connect(m_panAction, &QAction::toggled, m_canvas, &DrawingViewCanvas::setPanMode);
    m_layersAction = addEntry(lngText("Context/Layers"));
    m_layersAction->setCheckable(true);
    connect(m_layersAction, &QAction::toggled, m_layerPanel, &QWidget::setVisible);
    // The drawing closes only when confirmClose allows it.
    connect(addEntry(lngText("Context/CloseDrawing")), &QAction::triggered, this, [this] {
        if (confirmClose())
            emit closeRequested();
    });
}

void DrawingView::buildLayout() {
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_canvas);
    splitter->addWidget(m_layerPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
    // Starts hidden to match the unchecked Layers entry.
    m_layerPanel->hide();
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 4, 0);
    bottom->addWidget(m_layoutBar);
    bottom->addStretch(1);
    bottom->addWidget(m_statusLine);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
}

void DrawingView::buildEditing() {
    m_canvas->setOverlay(
        [this](QPainter &painter, const QTransform &view) { m_editor->paintSelection(painter, view); });
    connect(m_canvas, &DrawingViewCanvas::clicked, this, [this](QPointF world, Qt::KeyboardModifiers keys) {
        // Five pixels divided by the canvas scale give the pick distance in drawing units; at a
        // scale of 2 this is 2.5. The last argument is true when Shift or Ctrl is held.
        m_editor->selectAt(world, pickPixels / m_canvas->scale(),
                           keys & (Qt::ShiftModifier | Qt::ControlModifier));
    });
    connect(m_canvas, &DrawingViewCanvas::windowChosen, this,
            [this](QRectF world, bool crossing, Qt::KeyboardModifiers keys) {
                m_editor->selectWindow(world, crossing, keys & (Qt::ShiftModifier | Qt::ControlModifier));
            });
    connect(m_layoutBar, &QTabBar::currentChanged, this,
            [this](int index) { m_editor->setBlock(m_drawing.layouts().value(index).block); });
    connect(m_editor, &DrawingEditor::drawingChanged, m_canvas, &DrawingViewCanvas::rebuild);
    // A change of selection only repaints; a change of the drawing rebuilds the canvas.
    connect(m_editor, &DrawingEditor::selectionChanged, m_canvas, QOverload<>::of(&QWidget::update));
    connect(m_editor, &DrawingEditor::modifiedChanged, this, &DrawingView::titleChanged);
    connect(m_editor, &DrawingEditor::fileChanged, this, [this](const QString &file) {
        // m_file is updated before titleChanged so that listeners read the new file.
        m_file = file;
        emit titleChanged();
    });
    // On the canvas, not the view: the view's own actions are its context menu.
    // The other keys belong to the whole control (EditorShortcuts).
    addShortcut(QKeySequence::Delete, [this] { deleteSelection(); });
}

void DrawingView::addShortcut(const QKeySequence &keys, std::function<void()> run) {
    auto *action = new QAction(m_canvas);
    action->setShortcut(keys);
    // The shortcut fires only while the canvas or one of its children has focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    m_canvas->addAction(action);
}

QAction *DrawingView::addEntry(const QString &caption) {
    auto *action = new QAction(caption, this);
    // The action's address in hex, which stays distinct from other entries' handles while the
    // action lives.
    const QString handle = QStringLiteral("0x%1").arg(quintptr(action), 0, 16);
    connect(action, &QAction::triggered, this,
            [this, caption, handle] { emit contextEntry(caption, handle); });
    // Actions of the view itself form contextActions and the context menu.
    addAction(action);
    return action;
}

QList<QAction *> DrawingView::contextActions() const {
    return actions();
}

void DrawingView::setBackground(const QColor &color) {
    m_canvas->setBackground(color);
}

int DrawingView::layout() const {
    return m_canvas->layout();
}

QString DrawingView::layoutName() const {
    return m_drawing.layouts().value(layout()).name;
}

void DrawingView::zoomExtents() {
    m_canvas->zoomExtents();
}

void DrawingView::zoomIn() {
    // Zooms about the center of the canvas, not the cursor.
    m_canvas->zoomAt(QRectF(m_canvas->rect()).center(), zoomStep);
}

void DrawingView::zoomOut() {
    m_canvas->zoomAt(QRectF(m_canvas->rect()).center(), 1.0 / zoomStep);
}

void DrawingView::setPanMode(bool on) {
    // setChecked emits toggled only when the state actually changes.
    m_panAction->setChecked(on);
}

void DrawingView::togglePanMode() {
    m_panAction->toggle();
}

void DrawingView::showLayers(bool visible) {
    m_layersAction->setChecked(visible);
}

void DrawingView::toggleLayers() {
    m_layersAction->toggle();
}

QString DrawingView::title() const {
    // For /d/plan.dxf with unsaved changes this gives "plan.dxf *".
    return QFileInfo(m_file).fileName() + (isModified() ? QStringLiteral(" *") : QString());
}

bool DrawingView::isModified() const {
    return m_editor->isModified();
}

void DrawingView::selectMode() {
    setPanMode(false);
    // Focus on the canvas lets its Delete shortcut work.
    m_canvas->setFocus();
}

void DrawingView::deleteSelection() {
    m_editor->deleteSelection();
}

void DrawingView::selectAll() {
    m_editor->selectAll();
}

void DrawingView::cancel() {
    setPanMode(false);
    m_canvas->cancelChoosing();
    m_editor->clearSelection();
}

void DrawingView::undo() {
    m_editor->undoStack()->undo();
}

void DrawingView::redo() {
    m_editor->undoStack()->redo();
}

bool DrawingView::save() {
    // Drawings without a DXF name go straight to Save As.
    if (m_editor->needsName())
        return saveAs();
    QString error;
    if (!m_editor->save(error)) {
        emit notice(error);
        return false;
    }
    emit notice(lngText("Drawing/Saved").arg(m_file));
    return true;
}

bool DrawingView::saveAs() {
    const QFileInfo current(m_file);
    // Same folder and base name with .dxf; "a.b.dwg" suggests "a.b.dxf" because completeBaseName
    // keeps every part before the last dot.
    const QString suggested =
        current.absoluteDir().filePath(current.completeBaseName() + QStringLiteral(".dxf"));
    const QStringList filters = DocumentSaver::versionFilters();
    // Starts at the first filter; the dialog replaces it with the one the user picks, which
    // selects the DXF version.
    QString chosen = filters.first();
    QString path = Prompt::saveFile(this, lngText("Drawing/SaveAsTitle"), suggested,
                                    filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return false;
    // Case is ignored: "plan" becomes "plan.dxf", "plan.DXF" stays, "plan.dwg" becomes
    // "plan.dwg.dxf".
    if (QFileInfo(path).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".dxf");
    QString error;
    if (!m_editor->saveAs(path, error, DocumentSaver::versionOf(chosen))) {
        emit notice(error);
        return false;
    }
    emit notice(lngText("Drawing/Saved").arg(m_file));
    // One notice for each conversion the editor reports for the chosen version.
    for (const QString &change : m_editor->conversions())
        emit notice(lngText("Drawing/Converted").arg(change));
    return true;
}

bool DrawingView::confirmClose() {
    if (!isModified())
        return true;
    // Discard is the default button; any answer other than Save or Discard, Cancel included, keeps
    // the drawing open.
    const QMessageBox::StandardButton answer =
        Prompt::ask(this, lngText("Drawing/SaveChanges").arg(QFileInfo(m_file).fileName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Discard);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void DrawingView::contextMenuEvent(QContextMenuEvent *event) {
    // No menu is shown when prompts are unattended, so nothing waits for the user.
    if (Prompt::isUnattended())
        return;
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

} // namespace cadengine
