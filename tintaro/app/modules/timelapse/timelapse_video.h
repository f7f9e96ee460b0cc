#pragma once

#include <QPromise>
#include <QString>

#include <stdexcept>

class TimelapseFrames;

// A replay written as a video file with FFmpeg's libraries: H.264 in MP4, or VP9 in WebM, at the
// frames' size and rate. Runs where it is called: off the user-interface thread.
namespace TimelapseVideo {
enum class Format { mp4, webm };

class VideoError : public std::runtime_error
{
public:
    // What the user is told: the folder cannot be written, the disk (or the file size the
    // process may write) is full, or something else went wrong.
    enum class Reason { folder, full, other };

    VideoError(Reason reason, const QString &what) : std::runtime_error(what.toStdString()), m_reason(reason) { }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

QString extension(Format format);

// Writes every frame of frames into folder (made when missing) as baseName and the format's
// extension, or baseName (2) and so on when that file exists. The video is written to a hidden
// ".part" file first and renamed into place once complete, so a failed or cancelled export leaves
// no partial video behind; ".part" files an interrupted export left are removed first. Reports the
// frames written as progress (0 to frameCount) through promise and stops, with nothing written,
// once promise is cancelled. promise's result is the video's path; a failure throws VideoError.
void write(QPromise<QString> &promise, TimelapseFrames &frames, const QString &folder, const QString &baseName, Format format);
} // namespace TimelapseVideo
