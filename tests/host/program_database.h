#pragma once

#include <QString>

#include <sqlite3.h>

namespace ProgramDatabase {

// The first column of the first row that sql gives on a program's database file, read past the
// program through a connection of its own; none when there is no such row or the file cannot be
// read.
inline qint64 queryNumber(const QString &databaseFile, const char *sql, qint64 none)
{
    sqlite3 *db = nullptr;
    qint64 number = none;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            number = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return number;
}

} // namespace ProgramDatabase
