#pragma once

#include <QString>

// File names for pictures stored in one folder: whatever the requested name, the result names a
// file directly inside that folder.
namespace PictureFileName {
// name without path separators, control characters or characters that other systems refuse in
// file names, and without leading or trailing dots and spaces (so never "." or ".."); "picture"
// when nothing is left.
QString sanitised(const QString &name);

// "<base>.png" for attempt 1, "<base> (<attempt>).png" after that.
QString candidate(const QString &base, int attempt);
} // namespace PictureFileName
