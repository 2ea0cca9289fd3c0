#pragma once

#include <QWidget>
#include <memory>

namespace cadengine {

class CadEditor;
class CommandLinePanel;
class DrawingTabs;
class LoadStatus;
class Ribbon;
class RibbonCaption;

// The control the host creates: ribbon, drawing tabs and command line, with
// the engine behind them (engine()), whose events leave through OnProcess.
class CadEditorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CadEditorWidget(QWidget *parent = nullptr);
    ~CadEditorWidget() override;

    CadEditor &engine() const { return *m_engine; }
    CommandLinePanel *commandLine() const { return m_commandLine; }
    DrawingTabs *tabs() const { return m_tabs; }
    LoadStatus *loadStatus() const { return m_loadStatus; }
    Ribbon *ribbon() const { return m_ribbon; }
    RibbonCaption *caption() const { return m_caption; }

signals:
    void OnProcess(QString xml);

private:
    void buildLayout();
    void watchView(int index);
    void showTitle();

    RibbonCaption *m_caption;
    Ribbon *m_ribbon;
    DrawingTabs *m_tabs;
    CommandLinePanel *m_commandLine;
    LoadStatus *m_loadStatus;
    std::unique_ptr<CadEditor> m_engine;
};

} // namespace cadengine
