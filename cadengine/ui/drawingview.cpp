#include "ui/drawingview.h"

#include "ui/drawingviewcanvas.h"
#include "ui/layerpanel.h"
#include "ui/layoutbar.h"
#include "ui/statusline.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QUuid>

namespace cadengine {

namespace {

constexpr double zoomStep = 1.25;

QStringList layoutNames(const Drawing &drawing) {
    QStringList names;
    for (const Layout &layout : drawing.layouts())
        names << layout.name;
    return names;
}

} // namespace

DrawingView::DrawingView(const QString &file, Drawing drawing, QWidget *parent)
    : QWidget(parent), m_file(file), m_guid(QUuid::createUuid().toString()), m_drawing(std::move(drawing)),
      m_canvas(new DrawingViewCanvas(m_drawing, this)),
      m_layerPanel(new LayerPanel(m_drawing.layers(), this)),
      m_layoutBar(new LayoutBar(layoutNames(m_drawing), this)),
      m_statusLine(new StatusLine(m_drawing.header.units, this)) {
    buildEntries();
    buildLayout();
    connect(m_canvas, &DrawingViewCanvas::cursorMoved, m_statusLine, &StatusLine::showPosition);
    connect(m_layerPanel, &LayerPanel::shownChanged, m_canvas, &DrawingViewCanvas::setLayerShown);
    connect(m_layoutBar, &LayoutBar::aboutToSwitch, this,
            [this](int index) { emit layoutAboutToChange(m_layoutBar->tabText(index)); });
    connect(m_layoutBar, &QTabBar::currentChanged, m_canvas, &DrawingViewCanvas::setLayout);
}

void DrawingView::buildEntries() {
    connect(addEntry(tr("Zoom Extents")), &QAction::triggered, this, &DrawingView::zoomExtents);
    connect(addEntry(tr("Zoom In")), &QAction::triggered, this, &DrawingView::zoomIn);
    connect(addEntry(tr("Zoom Out")), &QAction::triggered, this, &DrawingView::zoomOut);
    m_panAction = addEntry(tr("Pan"));
    m_panAction->setCheckable(true);
    connect(m_panAction, &QAction::toggled, m_canvas, &DrawingViewCanvas::setPanMode);
    m_layersAction = addEntry(tr("Layers"));
    m_layersAction->setCheckable(true);
    connect(m_layersAction, &QAction::toggled, m_layerPanel, &QWidget::setVisible);
    connect(addEntry(tr("Close Drawing")), &QAction::triggered, this, &DrawingView::closeRequested);
}

void DrawingView::buildLayout() {
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_canvas);
    splitter->addWidget(m_layerPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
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

QAction *DrawingView::addEntry(const QString &caption) {
    auto *action = new QAction(caption, this);
    const QString handle = QStringLiteral("0x%1").arg(quintptr(action), 0, 16);
    connect(action, &QAction::triggered, this,
            [this, caption, handle] { emit contextEntry(caption, handle); });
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
    m_canvas->zoomAt(QRectF(m_canvas->rect()).center(), zoomStep);
}

void DrawingView::zoomOut() {
    m_canvas->zoomAt(QRectF(m_canvas->rect()).center(), 1.0 / zoomStep);
}

void DrawingView::setPanMode(bool on) {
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

void DrawingView::contextMenuEvent(QContextMenuEvent *event) {
    if (qEnvironmentVariable("BRENLOW_NONINTERACTIVE") == QLatin1String("1"))
        return;
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

} // namespace cadengine
