#pragma once

#include <QByteArray>

// Whether a picture file holds all of itself. Some readers decode a file cut short without
// complaint (a JPEG's missing rows come out grey), so a picture is checked for the end its format
// writes before it is decoded.
namespace PictureCompleteness {
// format as QImageReader names it; formats without a known end count as complete.
bool isComplete(const QByteArray &bytes, const QByteArray &format);
} // namespace PictureCompleteness
