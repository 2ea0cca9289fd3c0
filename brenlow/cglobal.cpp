#include "cglobal.h"

#include "clogfile.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

QString &appTitle() {
    static QString title;
    return title;
}

// The XDG base folder named by variable, else fallback under the home folder.
QString xdgFolder(const char *variable, const char *fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback));
}

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, ask the kernel.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// __DATE__ is "Mmm dd yyyy".
int parseCompilerDate(const char *date) {
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char *found = std::strstr(months, std::string(date, 3).c_str());
    const int month = found ? static_cast<int>(found - months) / 3 + 1 : 1;
    const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    const int year = std::atoi(date + 7);
    return year * 10000 + month * 100 + day;
}

} // namespace

void CGlobal::init() {
    getAppDataPath();
    auto file = std::make_shared<CLogFile>(getLogFilePath());
    logger::m_callback = [file](std::shared_ptr<logger::LogRecord> record) {
        if (record)
            file->write(*record);
    };
}

void CGlobal::release() {
    // The file closes with the last copy of the callback.
    logger::m_callback = nullptr;
}

void CGlobal::setAppTitle(const QString &title) {
    appTitle() = title;
}

const QString &CGlobal::getAppTitle() {
    return appTitle();
}

const QString &CGlobal::getAppPath() {
    static QString path;
    path = executableFolder() + QLatin1Char('/');
    return path;
}

const QString &CGlobal::getAppDataPath() {
    // Looked up on every call so that a changed XDG_DATA_HOME is followed.
    static QString path;
    path = xdgFolder("XDG_DATA_HOME", ".local/share") + QLatin1String("/vexmoor/");
    QDir().mkpath(path);
    return path;
}

QString CGlobal::getConfigPath() {
    return xdgFolder("XDG_CONFIG_HOME", ".config") + QLatin1String("/vexmoor/");
}

QString CGlobal::getLogFilePath() {
    return getAppDataPath() + QLatin1String("logs/vexmoor.log");
}

int CGlobal::getBuildDate() {
    static const int date = parseCompilerDate(__DATE__);
    return date;
}
