#pragma once

#include <QObject>
#include <QString>
#include <string>

class ICommandInterface;

// The only path to the CAD engine: wraps XML bodies in the engine's
// envelope and hands each document to the engine's command method. The
// constructor configures the engine and adds the application's ribbon
// buttons. A failing command call throws ComError.
class QVexmoor : public QObject {
    Q_OBJECT
public:
    static const QUuid &interfaceId();
    static const std::wstring header;
    static const std::wstring footer;

    explicit QVexmoor(ICommandInterface *engine, QObject *parent = nullptr);

    std::wstring sendXml(const std::wstring &body);
    // Command lines separated by commas, sent as one document.
    std::wstring doCommand(const QString &commands);

    std::wstring signToEvent(unsigned index, bool enabled);
    std::wstring setShxDefaultPath();
    std::wstring addMenuButton(const QString &caption, const QString &toolBar, const QString &page, int type,
                               const QString &iconPath);

private:
    void configure();
    void addButtons();

    ICommandInterface *m_engine;
};
