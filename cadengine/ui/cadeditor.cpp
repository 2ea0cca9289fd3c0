#include "ui/cadeditor.h"

#include "edit/drawingeditor.h"
#include "protocol/engineevent.h"
#include "io/filenamecodec.h"
#include "protocol/interfacelayout.h"
#include "document/languagefile.h"
#include "protocol/recentdrawings.h"
#include "ui/backgroundload.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprintwindow.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/loadstatus.h"
#include "ui/opendialog.h"
#include "ui/pagetocadwindow.h"
#include "ui/prompt.h"
#include "ui/ribbon.h"
#include "ui/ribboncommands.h"
#include "ui/toolframe.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <algorithm>

namespace cadengine {

CadEditor::CadEditor(QWidget &window, Ribbon &ribbon, DrawingTabs &tabs, CommandLinePanel &commandLine,
                     LoadStatus &loadStatus)
    : m_window(window), m_ribbon(ribbon), m_tabs(tabs), m_commandLine(commandLine), m_loadStatus(loadStatus),
      m_trace(TraceFile::fromEnvironment()), m_events(&m_trace), m_runner(*this),
      m_processor(*this, m_runner), m_channel(m_processor, m_trace), m_frame(new ToolFrame) {
    // Names that are not UTF-8 reach the engine's readers and writers unchanged.
    FileNameCodec::install();
    connectEvents();
    buildRibbon();
    showTip();
    m_runner.setTool(QStringLiteral("PagetoCAD"), [this] { showPageToCad(); });
    m_runner.setTool(QStringLiteral("Batch"), [this] { showBatchConversion(); });
    m_runner.setTool(QStringLiteral("BatchPrint"), [this] { showBatchPrinting(); });
    guardClosing();
    openRecentDrawings();
}

CadEditor::~CadEditor() {
    delete m_frame;
}

void CadEditor::connectEvents() {
    connect(&m_events, &EventChannel::raised, this, &CadEditor::raised);
    connect(&m_commandLine, &CommandLinePanel::commandEntered, this,
            [this](const QString &line) { runCommand(line); });
    connect(&m_ribbon, &Ribbon::buttonClicked, this, [this](const QString &caption, const QString &handle) {
        XmlNode button(QStringLiteral("Button"));
        m_events.raise(EngineEvent::MenuButtonClick,
                       button.set(QStringLiteral("caption"), caption).set(QStringLiteral("handle"), handle));
    });
    connect(&m_tabs, &DrawingTabs::contextEntry, this, [this](const QString &caption, const QString &handle) {
        XmlNode entry(QStringLiteral("MenuItem"));
        m_events.raise(EngineEvent::MenuContextClick,
                       entry.set(QStringLiteral("caption"), caption).set(QStringLiteral("handle"), handle));
    });
    connect(&m_tabs, &DrawingTabs::aboutToSwitch, this,
            [this](int index) { raiseLayoutChange(index, m_tabs.view(index)->layoutName()); });
    connect(&m_tabs, &DrawingTabs::layoutAboutToChange, this, &CadEditor::raiseLayoutChange);
    connect(&m_tabs, &DrawingTabs::notice, this, &CadEditor::report);
    connect(&m_loadStatus, &LoadStatus::cancelRequested, this, &CadEditor::cancelLoading);
    connect(&m_tabs, &QTabWidget::currentChanged, &m_ribbon, &Ribbon::refresh);
}

void CadEditor::buildRibbon() {
    QString problem;
    const InterfaceLayout layout = InterfaceLayout::load(problem);
    m_ribbon.build(layout, RibbonCommands::table(*this));
    setLanguage(m_runner.texts().name());
    if (problem.isEmpty())
        return;
    // Said once the host has set the language, which it does right after creating the control.
    QTimer::singleShot(0, this, [this] {
        // Read again for the reason in the language now set; the file is small.
        QString reason;
        InterfaceLayout::load(reason);
        report(m_runner.texts()
                   .text(QStringLiteral("Messages/LayoutFallback"))
                   .arg(InterfaceLayout::path(), reason));
    });
}

// The host keeps the list of recent drawings; the engine only reads it.
void CadEditor::openRecentDrawings() {
    m_ribbon.setRecentSource(
        [](QString &error) { return RecentDrawings::read(RecentDrawings::storePath(), 10, error); });
    connect(&m_ribbon, &Ribbon::recentChosen, this, [this](const QString &path) {
        DrawingInfo info;
        QString error;
        if (load(path, info, error))
            report(m_runner.texts().text(QStringLiteral("Messages/Opened")).arg(info.file));
        else
            report(m_runner.texts().text(QStringLiteral("Messages/Error")).arg(error));
    });
}

void CadEditor::showTip() {
    QTimer::singleShot(0, this, [this] {
        const QStringList tips = m_hints.values(QStringLiteral("Tips"));
        if (!tips.isEmpty())
            report(m_runner.texts()
                       .text(QStringLiteral("Messages/Tip"))
                       .arg(tips.at(QDate::currentDate().dayOfYear() % tips.size())));
    });
}

void CadEditor::showPageToCad() {
    if (!m_pageToCad && m_frame) {
        m_pageToCad = new PageToCadWindow(m_frame);
        connect(m_pageToCad, &PageToCadWindow::notice, this, &CadEditor::report);
        connect(m_pageToCad, &PageToCadWindow::pageImported, this,
                [this](const QString &name, const Drawing &page) {
                    // A page brought in twice opens twice, under names that tell the tabs apart.
                    QString free = name;
                    for (int copy = 2; m_tabs.find(free) >= 0; ++copy)
                        free = QStringLiteral("%1 (%2)").arg(name).arg(copy);
                    m_tabs.add(free, page);
                });
    }
    if (m_pageToCad) {
        m_pageToCad->show();
        m_pageToCad->raise();
        m_pageToCad->activateWindow();
    }
}

QWidget *CadEditor::frameWindow() const {
    return m_frame.data();
}

BatchConvertWindow *CadEditor::showBatchConversion() {
    BatchConvertWindow *window = m_frame->batchConversion();
    ToolFrame::present(window);
    return window;
}

BatchPrintWindow *CadEditor::showBatchPrinting() {
    BatchPrintWindow *window = m_frame->batchPrinting();
    ToolFrame::present(window);
    return window;
}

// The drawing as it is on screen, edits included, and the layout on show go
// to the printing tool, which previews and prints them.
void CadEditor::printCurrent() {
    const DrawingView *view = m_tabs.currentView();
    if (!view) {
        report(lngText("Messages/PrintNeedsDrawing"));
        return;
    }
    BatchPrintWindow *window = showBatchPrinting();
    if (!window->isRunning()) {
        window->clearInputs();
        window->addDrawing(view->file(), std::make_shared<const Drawing>(view->drawing()), view->layout(),
                           view->layoutName());
    }
}

void CadEditor::newDrawing() {
    const QDir home = QDir::home();
    QString path;
    for (int n = 1; path.isEmpty() || QFileInfo::exists(path) || m_tabs.find(path) >= 0; ++n)
        path = home.filePath(QStringLiteral("Drawing%1.dxf").arg(n));
    m_tabs.add(path, Drawing());
    m_tabs.currentView()->editor()->setUntitled(true);
}

// The tabs close a drawing at once; a changed one is asked about first. Closing
// the frame (the application quits) offers to save each changed drawing; a
// Cancel, or a save that fails, refuses the close and asks no further.
void CadEditor::guardClosing() {
    disconnect(&m_tabs, SIGNAL(tabCloseRequested(int)), &m_tabs, nullptr);
    connect(&m_tabs, &QTabWidget::tabCloseRequested, this, &CadEditor::closeDrawing);
    m_frame->setBeforeClose([this] {
        for (int i = 0; i < m_tabs.count(); ++i) {
            DrawingView *view = m_tabs.view(i);
            if (view && !view->confirmClose())
                return false;
        }
        return true;
    });
}

void CadEditor::closeCurrent() {
    if (m_tabs.currentIndex() >= 0)
        closeDrawing(m_tabs.currentIndex());
}

void CadEditor::closeDrawing(int index) {
    DrawingView *view = m_tabs.view(index);
    if (view && view->confirmClose())
        emit view->closeRequested();
}

void CadEditor::runCommand(const QString &line) {
    const CommandOutcome outcome = m_runner.run(line);
    const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0);
    if (!outcome.ok && name.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0)
        tellOpenFailure(outcome.message);
}

// An open the user started here (ribbon, command line) has no host to report
// to, and the command-line panel may be hidden: say it. A host's request
// gets the failure in its reply instead.
void CadEditor::tellOpenFailure(const QString &reason) {
    const QString text = lngText("Messages/OpenFailed") + QLatin1Char('\n') + reason;
    if (Prompt::isUnattended())
        std::fprintf(stderr, "cadengine: %s\n", text.toUtf8().constData());
    Prompt::ask(&m_window, text, QMessageBox::Ok, QMessageBox::Ok);
}

void CadEditor::raiseLayoutChange(int index, const QString &name) {
    const DrawingView *view = m_tabs.view(index);
    XmlNode layout(QStringLiteral("Layout"));
    layout.set(QStringLiteral("name"), name).set(QStringLiteral("file"), view->file());
    m_events.raise(EngineEvent::LayoutBeforeChange,
                   layout.set(QStringLiteral("index"), QString::number(index)));
}

long CadEditor::command(const std::u16string &request, std::u16string &reply) {
    if (QThread::currentThread() == thread())
        return m_channel.command(request, reply);
    long code = CommandChannel::Failed;
    const bool delivered = QMetaObject::invokeMethod(
        this, [&] { code = m_channel.command(request, reply); }, Qt::BlockingQueuedConnection);
    return delivered ? code : CommandChannel::Failed;
}

bool CadEditor::load(const QString &path, DrawingInfo &info, QString &error) {
    if (m_tabs.find(path) >= 0)
        return m_tabs.open(path, info, error);
    Drawing drawing;
    QPointer<CadEditor> alive(this);
    const bool read = loadInBackground(path, drawing, error);
    if (!alive) {
        error = QStringLiteral("%1: the engine was closed while the drawing loaded").arg(path);
        return false;
    }
    if (!read)
        return false;
    // A request served while this one waited may have opened the same file.
    if (m_tabs.find(path) >= 0)
        return m_tabs.open(path, info, error);
    info = m_tabs.add(path, std::move(drawing));
    return true;
}

// The caller (the command method, the Open command) waits in a local event
// loop, so its request is answered only when the drawing is ready, while the
// window repaints, Cancel works and the host's other requests (its poll) are
// served in the meantime. A request that loads another drawing meanwhile
// waits inside this one, so the first load's answer comes after the second's.
bool CadEditor::loadInBackground(const QString &path, Drawing &drawing, QString &error) {
    auto *task = new BackgroundLoad(path, this);
    m_loads << task;
    m_loadStatus.started(path);
    task->start();
    QPointer<BackgroundLoad> watched(task);
    task->wait();
    if (!watched) {
        error = QStringLiteral("%1: the engine was closed while the drawing loaded").arg(path);
        return false;
    }
    m_loads.removeAll(task);
    m_loadStatus.stopped(path);
    const bool cancelled = task->isCancelled();
    LoadedDrawings loaded = task->takeResult();
    task->deleteLater();
    if (cancelled) {
        error = QStringLiteral("%1: loading was cancelled").arg(path);
        return false;
    }
    if (!loaded.ok()) {
        error = loaded.error;
        return false;
    }
    drawing = std::move(loaded.drawings.first());
    return true;
}

void CadEditor::cancelLoading() {
    const QList<QPointer<BackgroundLoad>> loads = m_loads;
    for (const QPointer<BackgroundLoad> &task : loads) {
        if (task)
            task->cancel();
    }
}

QList<DrawingInfo> CadEditor::drawings() const {
    return m_tabs.drawings();
}

void CadEditor::subscribe(const QString &event, bool enabled) {
    m_events.subscribe(event, enabled);
}

QString CadEditor::addButton(const MenuButton &button) {
    MenuButton added = button;
    added.handle = QStringLiteral("0x%1").arg(m_nextHandle++, 0, 16);
    const auto same = [&](const MenuButton &b) {
        return b.caption == added.caption && b.toolBar == added.toolBar && b.page == added.page;
    };
    m_buttons.erase(std::remove_if(m_buttons.begin(), m_buttons.end(), same), m_buttons.end());
    m_buttons << added;
    m_ribbon.addButton(added);
    return added.handle;
}

void CadEditor::setLanguage(const QString &name) {
    m_language = name;
    m_hints =
        LanguageFile::load(QStringLiteral("Hints"), name, QStringLiteral("hints")).value_or(LanguageFile());
    retranslate();
}

void CadEditor::retranslate() {
    const LanguageFile &texts = m_runner.texts();
    m_ribbon.retranslate(texts, m_hints);
    m_commandLine.input()->setPlaceholderText(texts.text(QStringLiteral("Panel/Prompt")));
}

bool CadEditor::isCommandLineShown() const {
    return m_commandLine.isVisibleTo(&m_window);
}

void CadEditor::showCommandLine(bool visible) {
    m_commandLine.setVisible(visible);
}

void CadEditor::setBackground(const QColor &color) {
    m_background = color;
    m_tabs.setBackground(color);
    m_ribbon.refresh();
}

void CadEditor::setShxFolder(const QString &folder) {
    m_shxFolder = folder;
}

QStringList CadEditor::chooseDrawings() {
    QString note;
    const QStringList files = OpenDialog::choose(&m_window, note);
    if (!note.isEmpty())
        report(note);
    return files;
}

void CadEditor::report(const QString &line) {
    m_commandLine.append(line);
}

} // namespace cadengine
