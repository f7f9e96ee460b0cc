// A second program for the tests of stored drafts, linked to the host's services like dabwell:
//   draft_store_helper save-loop <database folder> <id>
//       saves the loop pictures in turn as draft id through the draft store, printing
//       "saving N" before and "saved N" after each save; stops after 200 saves
//   draft_store_helper save-once <database folder> <id> <n> <side>
//       saves loop picture n, of side pixels square, once; prints "saved" (exit 0) or "failed: <why>" (exit 1)
//   draft_store_helper hold-lock <database file>
//       holds the database's exclusive lock, printing "locked", until its input ends
#include "app/providers/draft_image_provider.h"
#include "framework/core/future_failure.h"
#include "loop_pictures.h"
#include "platform/service_registry.h"
#include "platform/services.h"
#include "services/file_size_limit.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
constexpr int loopSaves = 200;

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QString save(qint64 id, const QByteArray &png)
{
    QFuture<void> saved = DraftImageProvider::instance().saveDraftPicture(id, png);
    return futureFailure(saved);
}

int holdLock(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        say(QStringLiteral("failed: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return 1;
    }
    say(QStringLiteral("locked"));
    for (std::string line; std::getline(std::cin, line);) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    FileSizeLimit::failWritesInsteadOfStopping();
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("hold-lock") && arguments.size() == 3)
        return holdLock(arguments.at(2));

    if (arguments.size() < 4)
        return 2;
    ServiceRegistry::instance().registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(arguments.at(2)));
    const qint64 id = arguments.at(3).toLongLong();
    if (mode == QLatin1String("save-once") && arguments.size() == 6) {
        const QString failure = save(id, LoopPictures::picture(arguments.at(4).toInt(), arguments.at(5).toInt()));
        say(failure.isEmpty() ? QStringLiteral("saved") : QStringLiteral("failed: ") + failure);
        return failure.isEmpty() ? 0 : 1;
    }
    if (mode != QLatin1String("save-loop"))
        return 2;
    for (int n = 0; n < loopSaves; ++n) {
        say(QStringLiteral("saving %1").arg(n));
        if (const QString failure = save(id, LoopPictures::picture(n)); !failure.isEmpty()) {
            say(QStringLiteral("failed: ") + failure);
            return 1;
        }
        say(QStringLiteral("saved %1").arg(n));
    }
    return 0;
}
