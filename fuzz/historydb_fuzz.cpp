// A damaged or foreign history.db, opened and used the way the history
// store does: its schema statement, then insert, look-up, update, the
// recent-file query and the deletes. A failing statement may only throw
// UException; nothing may crash, leak or hang.
#include "fuzzsupport.h"
#include "qdatabase.h"
#include "uexception.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

using Params = std::vector<Json::Value>;

const std::string drawing = "/drawings/plan.dxf";

QString databasePath() {
    return QDir(fuzzProfile().path()).filePath(QStringLiteral("history.db"));
}

// SQLite's side files of an earlier input would make this one a different case.
void removeDatabase() {
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(databasePath() + QLatin1String(suffix));
}

void attempt(const std::function<void()> &statement) {
    try {
        statement();
    } catch (const UException &) {
    }
}

void useAsHistory(QDatabase &db) {
    attempt([&] {
        db.exec(L"CREATE TABLE IF NOT EXISTS history(Id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                L"filePath VARCHAR(255), fileName VARCHAR(255), ctime DOUBLE NOT NULL)",
                {});
    });
    attempt([&] { db.queryInt(L"select * from history where filePath=?", {drawing}); });
    attempt([&] {
        db.exec(L"insert into history(filePath,fileName,ctime) values(?,?,?)",
                {drawing, "plan.dxf", 1700000000.0});
    });
    attempt([&] { db.exec(L"update history set ctime=? where filePath=?", {1700000060.0, drawing}); });
    attempt([&] { db.query(L"select * from history where 1 order by ctime desc limit 0,10", {}); });
    attempt([&] { db.exec(L"delete from history where filePath=?", {drawing}); });
    attempt([&] { db.exec(L"delete from history where 1", {}); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    removeDatabase();
    {
        QFile file(databasePath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    {
        QDatabase db(databasePath().toStdWString());
        if (db.isOpen())
            useAsHistory(db);
    }
    removeDatabase();
    return 0;
}
