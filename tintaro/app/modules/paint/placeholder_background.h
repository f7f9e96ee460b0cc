#pragma once

#include <QFuture>
#include <QImage>

class NetworkImageLoader;

// The paint screen's background picture: fetched from the placeholder address each time a paint
// screen opens, so the server decides the canvas's proportions. When it cannot be had (offline,
// server down, not a picture) the copy bundled with the program takes its place, so a picture can
// always be colored.
namespace PlaceholderBackground {
QImage bundled();
QFuture<QImage> load(NetworkImageLoader &pictures);
} // namespace PlaceholderBackground
