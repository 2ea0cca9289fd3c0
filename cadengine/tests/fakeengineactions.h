/*
 * An EngineActions whose public fields both set up the answers and record what the protocol asked
 * for. Tests read and write these fields directly around a call.
 */
#pragma once

#include "protocol/engineactions.h"

#include <QColor>
#include <QMap>
#include <QSet>

// Records what the protocol asked the engine to do. Paths in `openable`
// load; any other path fails with "cannot open PATH".
class FakeEngineActions : public cadengine::EngineActions {
public:
    bool load(const QString &path, cadengine::DrawingInfo &info, QString &error) override;
    QList<cadengine::DrawingInfo> drawings() const override { return open; }
    void subscribe(const QString &event, bool enabled) override;
    QString addButton(const cadengine::MenuButton &button) override;
    void setLanguage(const QString &name) override { language = name; }
    void showCommandLine(bool visible) override { commandLineVisible = visible; }
    void setBackground(const QColor &color) override { background = color; }
    void setShxFolder(const QString &folder) override { shxFolder = folder; }
    // Returns whatever the test put in choice, without asking anyone.
    QStringList chooseDrawings() override { return choice; }
    void report(const QString &line) override { reports << line; }

    QSet<QString> openable;
    // Also serves as the load history: each entry's index equals its position here.
    QList<cadengine::DrawingInfo> open;
    QSet<QString> subscribed;
    QList<cadengine::MenuButton> buttons;
    QString language;
    bool commandLineVisible = false;
    QColor background;
    QString shxFolder;
    // Drawings handed back by chooseDrawings, set by the test beforehand.
    QStringList choice;
    QStringList reports;
};
