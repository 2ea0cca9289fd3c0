#include "qhistory.h"

#include "cglobal.h"
#include "stringutils.h"
#include "uexception.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
std::unique_ptr<QHistory> &owner() {
    static std::unique_ptr<QHistory> history;
    return history;
}

// Whole seconds, as an unsigned 32-bit count.
double now() {
    return static_cast<quint32>(QDateTime::currentDateTime().toSecsSinceEpoch());
}

std::string fileName(const std::wstring &path) {
    return QFileInfo(QString::fromStdWString(path)).fileName().toUtf8().toStdString();
}
} // namespace

std::unique_ptr<QHistory> &QHistory::instance() {
    std::unique_ptr<QHistory> &history = owner();
    if (!history)
        history = std::make_unique<QHistory>();
    return history;
}

void QHistory::reset() {
    owner().reset();
}

QHistory::QHistory() {
    const QString path = CGlobal::getAppDataPath() + QLatin1String("history.db");
    m_database = std::make_unique<QDatabase>(path.toStdWString());
    m_database->exec(L"CREATE TABLE IF NOT EXISTS history(Id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                     L"filePath VARCHAR(255), fileName VARCHAR(255), ctime DOUBLE NOT NULL)",
                     {});
}

bool QHistory::insertFile(const std::wstring &path) {
    return tryExec(L"insert into history(filePath,fileName,ctime) values(?,?,?)",
                   {wideToUtf8(path), fileName(path), now()});
}

bool QHistory::containsFile(const std::wstring &path) {
    try {
        return m_database->queryInt(L"select * from history where filePath=?", {wideToUtf8(path)}) >= 1;
    } catch (const UException &) {
        return false;
    }
}

bool QHistory::updateFile(const std::wstring &path) {
    return tryExec(L"update history set ctime=? where filePath=?", {now(), wideToUtf8(path)});
}

bool QHistory::removeFile(const std::wstring &path) {
    return tryExec(L"delete from history where filePath=?", {wideToUtf8(path)});
}

QTable QHistory::queryFiles() {
    return m_database->query(L"select * from history where 1 order by ctime desc limit 0,10", {});
}

void QHistory::clearFiles() {
    m_database->exec(L"delete from history where 1", {});
}

bool QHistory::tryExec(const std::wstring &sql, const std::vector<Json::Value> &params) {
    try {
        m_database->exec(sql, params);
        return true;
    } catch (const UException &) {
        return false;
    }
}
