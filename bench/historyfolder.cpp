/*
 * Points XDG_DATA_HOME at a temporary folder and resets the history store so that it opens
 * history.db there. It then opens a second connection to fill and inspect that file. The
 * destructor closes that connection, resets the store and restores the variable.
 */
#include "historyfolder.h"

#include "cglobal.h"
#include "qdatabase.h"
#include "qhistory.h"

HistoryFolder::HistoryFolder(int rows) : m_savedDataHome(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    // The store is reset first so that the next instance() opens under the new folder.
    QHistory::reset();
    QHistory::instance(); // creates history.db and its table
    m_side = std::make_unique<QDatabase>(
        (CGlobal::getAppDataPath() + QStringLiteral("history.db")).toStdWString());
    fill(rows);
}

HistoryFolder::~HistoryFolder() {
    // The side connection is closed before the store it shares the file with.
    m_side.reset();
    QHistory::reset();
    qputenv("XDG_DATA_HOME", m_savedDataHome);
}

void HistoryFolder::fill(int rows) {
    // One transaction: a commit per row would take minutes for large tables.
    m_side->exec(L"BEGIN", {});
    for (int i = 0; i < rows; ++i) {
        const std::string name = "plan " + std::to_string(i) + ".dxf";
        // With rows = 3, this gives plan 0, 1 and 2 at times 1e9, 1e9+1 and 1e9+2.
        m_side->exec(L"insert into history(filePath,fileName,ctime) values(?,?,?)",
                     {"/home/user/drawings/" + name, name, 1.0e9 + i});
    }
    m_side->exec(L"COMMIT", {});
}

void HistoryFolder::backdate(const QString &path) {
    // Time 1.0 is below every filled row, so the drawing stops being the newest.
    m_side->exec(L"update history set ctime=1.0 where filePath=?", {path.toUtf8().toStdString()});
}

int HistoryFolder::rows() {
    return m_side->queryInt(L"select count(*) from history", {});
}

QString HistoryFolder::newest() {
    const QTable table = m_side->query(L"select filePath from history order by ctime desc limit 1", {});
    // An empty table gives an empty string, which no real path equals.
    return table.size() ? QString::fromStdString(table.at(0)[L"filePath"].asString()) : QString();
}
