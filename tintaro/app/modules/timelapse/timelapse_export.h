#pragma once

#include "app/modules/timelapse/timelapse_video.h"
#include "app/pictures/canvas_capture.h"

#include <QFutureWatcher>
#include <QObject>

// Saving a painting's replay as a video, off the user-interface thread, with its progress, a way
// to cancel it, and what came of it. An export still running when this goes is cancelled, and
// waited for, so it leaves no partial file.
class TimelapseExport : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { saved, cancelled, folderFailed, diskFull, failed };

    explicit TimelapseExport(QObject *parent = nullptr);
    ~TimelapseExport() override;

    // Starts writing the replay of document over canvas into folder; false when one is running.
    bool start(const QByteArray &document, const CanvasCapture::Canvas &canvas, const QString &folder, TimelapseVideo::Format format);
    void cancel();
    bool isRunning() const { return m_watcher.isRunning(); }

    // The longest side of the video, in pixels.
    static constexpr int videoSide = 1080;

signals:
    void progressChanged(int done, int total);
    // path is the video's, once saved.
    void finished(Outcome outcome, const QString &path);

private:
    QFutureWatcher<QString> m_watcher;
};
