/*
 * Brings the program up and down, and runs its one window per user session. The constructor builds
 * the application and settings, then routes logging, installs the translation and registers the
 * product. run() wraps runMainWindow() so that a UException or ComError ends the program with code
 * 1 after being logged. A start that finds another instance running hands its drawing argument
 * over through InstanceChannel and exits. The first start listens on that channel and reopens its
 * window for each later start.
 */
#include "cwinapp.h"

#include "cglobal.h"
#include "comerror.h"
#include "drawingfiles.h"
#include "instancechannel.h"
#include "instancelock.h"
#include "logger.h"
#include "messagefilter.h"
#include "qdtaproduct.h"
#include "qhttpclient.h"
#include "qmainwidget.h"
#include "qmsgbox.h"
#include "quser.h"
#include "uexception.h"
#include "uihelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextCodec>
#include <json/json.h>

Q_DECLARE_METATYPE(Json::Value)

namespace {
const wchar_t *const instanceName = L"VEXMOOR_1_1";
} // namespace

CWinApp::CWinApp(int &argc, char **argv)
    : application(argc, argv),
      settings(QCoreApplication::applicationDirPath() + QStringLiteral("/start.ini"), QSettings::IniFormat) {
    // Lets Json::Value travel through queued signal-slot connections under the name "QValue".
    qRegisterMetaType<Json::Value>("QValue");
    settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
    MessageFilter::allow(MessageFilter::DropFiles);
    MessageFilter::allow(MessageFilter::CopyData);
    MessageFilter::allow(MessageFilter::GetFont);
    // From here on logger records go to the log file under the data folder, so the steps below can
    // log.
    CGlobal::init();
    // Records below the error level are kept only when asked for.
    logger::m_bDebug = qEnvironmentVariableIntValue("VEXMOOR_DEBUG") != 0;
    // Must come before the tr() call below, or the title would stay untranslated.
    loadTranslator();
    initScaleFactor();
    QHttpClient::Instance()->start(3);
    const QString title = QObject::tr("Halvern");
    CGlobal::setAppTitle(title);
    QUser::Instance()->setProduct(
        QDtaProduct(3, QStringLiteral("vexmoor_win"), title, QStringLiteral("2.0.0.5")));
}

// The HTTP client closes while logging still works; the members are destroyed after this body.
CWinApp::~CWinApp() {
    QHttpClient::Instance()->close();
    CGlobal::release();
}

void CWinApp::loadTranslator() {
    const QString language =
        settings.value(QStringLiteral("config/language"), QStringLiteral("en")).toString();
    // Held as a member so that the installed translator lives as long as the process.
    translator = std::make_unique<QTranslator>();
    const QString path = QStringLiteral("%1language/vexmoor_%2.qm").arg(CGlobal::getAppPath()).arg(language);
    translator->load(path);
    QCoreApplication::installTranslator(translator.get());
}

bool CWinApp::isAlreadyRunning(const std::wstring &name) {
    std::string error;
    const InstanceLock::Result result = InstanceLock::acquire(name, &error);
    // Running on is better than not starting, but a second instance must not go unnoticed.
    if (result == InstanceLock::Result::Failed)
        logger::log(1, "cwinapp", __LINE__,
                    L"single-instance lock unavailable, another instance may be running: " +
                        QString::fromStdString(error).toStdWString());
    // A failed lock counts as not running, so this start opens its own window.
    return result == InstanceLock::Result::AlreadyExists;
}

int CWinApp::run() {
    try {
        // Also catches a UException from event delivery, which runMainWindow rethrows after the
        // loop ends.
        return runMainWindow();
    } catch (const UException &error) {
        logger::log(1, "cwinapp", __LINE__, error.reportText());
        return 1;
    } catch (const ComError &error) {
        // The engine refused one of its start-up documents.
        logger::log(1, "cwinapp", __LINE__,
                    L"the engine refused its start-up configuration: " +
                        QString::fromUtf8(error.what()).toStdWString());
        return 1;
    }
}

int CWinApp::runMainWindow() {
    const QStringList arguments = QCoreApplication::arguments();
    // Only the first argument is used, for example "vexmoor plan.dxf" gives "plan.dxf"; with none
    // it is empty.
    const QString argument = arguments.size() > 1 ? arguments.at(1) : QString();
    if (isAlreadyRunning(instanceName)) {
        handToRunningInstance(argument);
        QMsgBox::showWarning(QObject::tr("软件已启动，请勿重复运行！"), 1);
        return 0;
    }
    InstanceChannel channel(instanceName);
    // A failed listen is only logged; this window still opens.
    if (!channel.listen())
        logger::log(1, "cwinapp", __LINE__,
                    L"later starts cannot hand over drawings: no socket at " +
                        InstanceChannel::socketPath(instanceName).toStdWString());
    QMainWidget window;
    centreWindow(&window);
    window.show();
    if (arguments.size() > 1)
        window.openDefalutFile(argument);
    // Attached after the window is shown and its own drawing opened.
    channel.setReceiver([&window](const QString &text) { openFromAnotherStart(window, text); });
    const int result = QApplication::exec();
    // Without this, a UException caught during event delivery would be lost and the exit code 1
    // would have no log record.
    application.rethrowPending();
    return result;
}

// Relative paths mean this process's folder, which the running one does not share.
void CWinApp::handToRunningInstance(const QString &argument) {
    const QString text = DrawingFiles::absoluteArgument(argument, QDir::current());
    if (!InstanceChannel::send(instanceName, text))
        logger::log(1, "cwinapp", __LINE__,
                    L"the running instance did not take the drawing: " + text.toStdWString());
}

// An empty text only brings the window to the front.
void CWinApp::openFromAnotherStart(QMainWidget &window, const QString &text) {
    // Keeps the other state bits: Minimized|Maximized becomes Maximized|Active.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    if (!text.isEmpty())
        window.openDefalutFile(text);
}
