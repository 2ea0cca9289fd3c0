/*
 * Builds the control the host embeds, stacking caption, ribbon, drawing tabs, load status and
 * command line, with a CadEditor engine that gets references to those widgets. The engine's raised
 * events are forwarded unchanged as OnProcess. On every tab switch the caption shows the current
 * file, and the newly current view gets its title changes and notices connected.
 */
#include "ui/cadeditorwidget.h"

#include "protocol/enginelog.h"
#include "ui/cadeditor.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/editorshortcuts.h"
#include "ui/loadstatus.h"
#include "ui/ribbon.h"
#include "ui/ribboncaption.h"

#include <QVBoxLayout>

namespace cadengine {

// m_engine is declared after the widget pointers, so the widgets already exist when CadEditor
// receives references to them here.
CadEditorWidget::CadEditorWidget(QWidget *parent)
    : QWidget(parent), m_caption(new RibbonCaption(this)), m_ribbon(new Ribbon(this)),
      m_tabs(new DrawingTabs(this)), m_commandLine(new CommandLinePanel(this)),
      m_loadStatus(new LoadStatus(this)),
      m_engine(std::make_unique<CadEditor>(*this, *m_ribbon, *m_tabs, *m_commandLine, *m_loadStatus)) {
    buildLayout();
    EditorShortcuts::install(*this);
    connect(m_engine.get(), &CadEditor::raised, this, &CadEditorWidget::OnProcess);
    // The index is -1 once the last tab closes, and the caption then gets an empty file.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_caption->showDrawing(index >= 0 ? m_tabs->drawings().value(index).file : QString());
    });
    // A view is wired up only when it first becomes current; watchView's UniqueConnection keeps
    // later visits to the same tab from connecting it twice.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CadEditorWidget::watchView);
}

// The engine goes first: it closes the tool windows while the widgets it acts on still stand.
CadEditorWidget::~CadEditorWidget() {
    m_engine.reset();
    if (qEnvironmentVariableIsSet("CADENGINE_TRACE"))
        EngineLog::write(QStringLiteral("control destroyed"));
}

void CadEditorWidget::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The host lays its title bar over the control's top row.
    layout->addWidget(m_caption);
    layout->addWidget(m_ribbon);
    // Stretch 1 gives the drawing tabs all the height the other rows leave over.
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_loadStatus);
    layout->addWidget(m_commandLine);
}

void CadEditorWidget::watchView(int index) {
    DrawingView *view = m_tabs->view(index);
    if (!view)
        return;
    // UniqueConnection makes repeated calls for one view harmless.
    connect(view, &DrawingView::titleChanged, this, &CadEditorWidget::showTitle, Qt::UniqueConnection);
    connect(view, &DrawingView::notice, m_engine.get(), &CadEditor::report, Qt::UniqueConnection);
}

void CadEditorWidget::showTitle() {
    // sender() tells which view changed; indexOf gives -1 once that view is no longer a tab, and
    // nothing is updated then.
    auto *view = qobject_cast<DrawingView *>(sender());
    const int index = m_tabs->indexOf(view);
    if (index < 0)
        return;
    m_tabs->setTabText(index, view->title());
    m_tabs->setTabToolTip(index, view->file());
    // Only the current tab's file is shown in the caption.
    if (index == m_tabs->currentIndex())
        m_caption->showDrawing(view->file());
}

} // namespace cadengine
