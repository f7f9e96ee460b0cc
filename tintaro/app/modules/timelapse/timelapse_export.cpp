/*
 * Runs one video export at a time on the background pool and turns its end into a single Outcome.
 * start() gives the job's future to m_watcher, whose signals arrive in this object's thread and
 * are passed on from there. The job works on copies and never touches this object; cancelling and
 * results go through the future alone.
 */
#include "app/modules/timelapse/timelapse_export.h"

#include "app/modules/timelapse/timelapse_frames.h"
#include "framework/core/background_work.h"
#include "framework/core/log.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QString videoName()
{
    // Dots separate the time's parts because file names on Windows cannot contain colons.
    return QStringLiteral("Tintaro ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}
} // namespace

TimelapseExport::TimelapseExport(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QString>::progressValueChanged, this,
            [this](int value) { emit progressChanged(value, m_watcher.progressMaximum()); });
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        QFuture<QString> done = m_watcher.future();
        try {
            // Does not block, as the job has ended, but rethrows what the job stored. It has to
            // come before the test below: a future holding an exception also counts as cancelled,
            // so a full disk would otherwise be reported as a cancellation.
            done.waitForFinished();
            if (done.isCanceled() || done.resultCount() == 0) {
                emit finished(Outcome::cancelled, {});
                return;
            }
            emit finished(Outcome::saved, done.result());
        } catch (const TimelapseVideo::VideoError &error) {
            Log::error(this, QStringLiteral("saveVideo - error: ") + QString::fromUtf8(error.what()));
            using Reason = TimelapseVideo::VideoError::Reason;
            emit finished(error.reason() == Reason::folder ? Outcome::folderFailed
                                  : error.reason() == Reason::full ? Outcome::diskFull
                                                                   : Outcome::failed,
                          {});
        } catch (const std::exception &error) {
            Log::error(this, QStringLiteral("saveVideo - error: ") + QString::fromUtf8(error.what()));
            emit finished(Outcome::failed, {});
        }
    });
}

TimelapseExport::~TimelapseExport()
{
    if (m_watcher.isRunning()) {
        Log::info(this, QStringLiteral("saveVideo - cancelled: the replay closed"));
        // Disconnected before cancelling, so no signal is emitted from an object being destroyed.
        m_watcher.disconnect(this);
        m_watcher.cancel();
        // What the export ends in no longer matters, only that its file is gone.
        try {
            // cancel() only asks the job to stop, hence the wait. It can rethrow the job's
            // exception, which must not leave a destructor.
            m_watcher.waitForFinished();
        } catch (...) {
        }
    }
}

bool TimelapseExport::start(const QByteArray &document, const CanvasCapture::Canvas &canvas, const QString &folder,
                            TimelapseVideo::Format format)
{
    if (m_watcher.isRunning())
        return false;
    // A capture of 2000 by 1500 pixels becomes 1080 by 810; smaller ones are not enlarged.
    const QSize size = TimelapseFrames::frameSizeFor(canvas, videoSide);
    const QString name = videoName();
    // The export reads its own copy of the painting: nothing it paints is shared with the screen.
    m_watcher.setFuture(QtConcurrent::run(BackgroundWork::pool(), [document, canvas, size, folder, name, format](QPromise<QString> &promise) {
        try {
            TimelapseFrames frames(TimelapseScript::fromDocument(document), canvas, size);
            TimelapseVideo::write(promise, frames, folder, name, format);
        } catch (...) {
            // Passing on the current exception keeps its type, by which the finished handler tells
            // a VideoError from other failures.
            promise.setException(std::current_exception());
        }
    }));
    return true;
}

void TimelapseExport::cancel()
{
    // Returns at once; the outcome follows through finished when the job has stopped.
    m_watcher.cancel();
}
