#pragma once

#include <QThreadPool>

// The threads for the application's long work off the user-interface thread: decoding and scaling
// pictures, rendering captures, encoding drafts. Qt itself splits some image work of the
// user-interface thread (converting, scaling, painting large areas) across the global thread pool
// and waits for it; long jobs kept out of that pool never make the user-interface thread wait.
namespace BackgroundWork {
QThreadPool *pool();
} // namespace BackgroundWork
