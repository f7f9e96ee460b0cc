#pragma once

#include <QString>

// The directory that keeps the drawn pictures, made ready: created private (0700) when missing,
// opened once without following a symbolic link, and refused when it is not a directory of this
// user that only this user may write to, since whoever can write there decides what the server
// hands out. The checks are made on the opened directory, which is what the server then uses.
struct DataDirectory
{
    int descriptor = -1; // open when error is empty; the caller owns it
    QString error;

    static DataDirectory prepare(const QString &path);
};
