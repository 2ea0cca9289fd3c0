/*
 * Carries every request to the engine as one XML document. sendXml wraps a body in the contract's
 * header and footer, passes it as UTF-16 to the command interface, throws ComError with the code
 * and interface id on failure, and returns the reply as wide text. doCommand, signToEvent,
 * setShxDefaultPath and addMenuButton only build bodies for it. The constructor configures the
 * engine first (language, command line, background colour, SHX path, three event subscriptions)
 * and then adds the table's buttons, so a failing call there throws out of the constructor.
 */
#include "qvexmoor.h"

#include "cglobal.h"
#include "comerror.h"
#include "commandinterface.h"
#include "enginecontract.h"
#include "engineevent.h"
#include "ribbonbuttons.h"
#include "uilanguage.h"

#include <QFile>
#include <QUuid>

const std::wstring QVexmoor::header = QString::fromLatin1(EngineContract::envelopeHeader).toStdWString();
const std::wstring QVexmoor::footer = QString::fromLatin1(EngineContract::envelopeFooter).toStdWString();

const QUuid &QVexmoor::interfaceId() {
    static const QUuid id(QString::fromLatin1(EngineContract::commandInterfaceId));
    return id;
}

QVexmoor::QVexmoor(ICommandInterface *engine, QObject *parent) : QObject(parent), m_engine(engine) {
    configure();
    addButtons();
}

std::wstring QVexmoor::sendXml(const std::wstring &body) {
    const std::wstring document = header + body + footer;
    std::u16string reply;
    const long code = m_engine->command(QString::fromStdWString(document).toStdU16String(), reply);
    // Only a negative code counts as failure; zero or a positive code returns the reply.
    if (code < 0)
        throw ComError(code, interfaceId());
    return QString::fromStdU16String(reply).toStdWString();
}

static bool isAnswerWord(const QString &part) {
    return part == QLatin1String("on") || part == QLatin1String("off") || part == QLatin1String("true") ||
           part == QLatin1String("false");
}

std::wstring QVexmoor::doCommand(const QString &commands) {
    QString body;
    for (const QString &raw : commands.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        // Lower-case answer words stay on the line of the command before them, and every other
        // part starts a new line. "CommandLine,on" becomes one line holding two command elements.
        if (!isAnswerWord(part))
            body += QStringLiteral("\r\n  ");
        // The part goes in as given, without XML escaping, which is why setShxDefaultPath writes
        // &quot; entities itself.
        body += QStringLiteral("<command text=\"%1\"/>").arg(part);
    }
    return sendXml(body.toStdWString());
}

std::wstring QVexmoor::signToEvent(unsigned index, bool enabled) {
    // An index out of range sends an empty Event name.
    const QString body = QStringLiteral("<signtoevent Event=\"%1\" Enabled=\"%2\"/>")
                             .arg(QString::fromWCharArray(engineEventName(index)),
                                  enabled ? QStringLiteral("True") : QStringLiteral("False"));
    return sendXml(body.toStdWString());
}

std::wstring QVexmoor::setShxDefaultPath() {
    return doCommand(QStringLiteral("shxdefaultpath &quot;%1&quot;").arg(CGlobal::getAppPath()));
}

std::wstring QVexmoor::addMenuButton(const QString &caption, const QString &toolBar, const QString &page,
                                     int type, const QString &iconPath) {
    // One pass, so a "%2" inside a caption stays text.
    QString body =
        QStringLiteral(
            "<buttonmenu  Caption=\"%1\" ToolBar=\"%2\" Page=\"%3\" Type=\"%4\"  Mode=\"ADD\">\r\n")
            .arg(caption, toolBar, page, QString::number(type));
    QFile icon(iconPath);
    // An empty or unreadable icon path only leaves out the icon element; the button is still
    // added.
    if (!iconPath.isEmpty() && icon.open(QIODevice::ReadOnly)) {
        const QString base64 = QString::fromLatin1(icon.readAll().toBase64());
        body += QStringLiteral("<icon img=\"%1\" Mode=\"0\"/>\r\n").arg(base64);
    }
    body += QStringLiteral("</buttonmenu>");
    return sendXml(body.toStdWString());
}

void QVexmoor::configure() {
    doCommand(QStringLiteral("SetLanguage ") + UiLanguage::engineName(UiLanguage::saved()));
    doCommand(QStringLiteral("CommandLine,on"));
    doCommand(QStringLiteral("BackgroundColor 0 0 0"));
    setShxDefaultPath();
    signToEvent(OnMenuButtonClick, true);
    signToEvent(OnMenuContextClick, true);
    signToEvent(OnLayoutBeforeChange, true);
}

void QVexmoor::addButtons() {
    for (const RibbonButtons::Button &button : RibbonButtons::table()) {
        // Rows of type 0 are only recognised on click, never added.
        if (button.type == 0)
            continue;
        addMenuButton(RibbonButtons::shown(button.caption), RibbonButtons::shown(button.toolBar),
                      RibbonButtons::shown(button.page), button.type, QString::fromLatin1(button.icon));
    }
}
