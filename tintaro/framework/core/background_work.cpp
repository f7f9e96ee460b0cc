/*
 * Builds one shared pool on first use, sized to the ideal thread count, and never destroys it.
 */
#include "framework/core/background_work.h"

QThreadPool *BackgroundWork::pool()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(QThread::idealThreadCount());
        return threads;
    }();
    return pool;
}
