#pragma once

#include <QString>

// Makes the directory that keeps the drawn pictures ready: created private (0700) when missing,
// and refused when it is not a directory of this user that only this user may write to, since
// whoever can write there decides what the server hands out. Returns what was wrong, or nothing.
QString prepareDataDirectory(const QString &path);
