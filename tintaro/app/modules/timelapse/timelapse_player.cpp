/*
 * Plays by the clock rather than by counting timer ticks: play and seek note a start frame and
 * restart the clock, and tick asks for the frame due by now. request and make pass frames through
 * a single waiting slot, m_wanted, so a newer wish overwrites an older one while a frame is being
 * made. The finished work updates m_position and starts on the next wish if it differs. Until the
 * document is read and the state is ready, play and seek return without doing anything.
 */
#include "app/modules/timelapse/timelapse_player.h"

#include "app/modules/timelapse/timelapse_frames.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/when_finished.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

TimelapsePlayer::TimelapsePlayer(const QByteArray &document, const CanvasCapture::Canvas &canvas, const QSize &frameSize, QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Whole milliseconds, so 33 rather than 33.3; the error does not add up because tick works
    // from the elapsed time.
    m_timer->setInterval(1000 / TimelapseFrames::framesPerSecond);
    connect(m_timer, &QTimer::timeout, this, &TimelapsePlayer::tick);
    const QFuture<std::shared_ptr<TimelapseFrames>> read = QtConcurrent::run(BackgroundWork::pool(), [document, canvas, frameSize] {
        return std::make_shared<TimelapseFrames>(TimelapseScript::fromDocument(document), canvas, frameSize);
    });
    whenFinished(this, read, [this](QFuture<std::shared_ptr<TimelapseFrames>> done) {
        if (const QString failure = futureFailure(done); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("replay - error: ") + failure);
            m_state = State::failed;
            emit stateChanged();
            return;
        }
        m_frames = done.result();
        m_frameCount = m_frames->frameCount();
        // Set before play(), which returns at once in any other state; the frame count must be
        // known by then too.
        m_state = State::ready;
        emit stateChanged();
        play();
    });
}

TimelapsePlayer::~TimelapsePlayer() = default;

// Of 300 frames, position 299 starts over at 0, 120 goes on from 120, and -1, before any frame is
// shown, starts at 0.
void TimelapsePlayer::play()
{
    if (m_state != State::ready)
        return;
    // Played to the end, it starts over.
    m_startFrame = m_position >= m_frameCount - 1 ? 0 : std::max(m_position, 0);
    m_clock.start();
    request(m_startFrame);
    m_timer->start();
    if (!m_playing) {
        m_playing = true;
        emit playingChanged();
    }
}

void TimelapsePlayer::pause()
{
    m_timer->stop();
    if (m_playing) {
        m_playing = false;
        emit playingChanged();
    }
}

void TimelapsePlayer::togglePlaying()
{
    if (m_playing)
        pause();
    else
        play();
}

void TimelapsePlayer::seek(int index)
{
    if (m_state != State::ready)
        return;
    index = std::clamp(index, 0, m_frameCount - 1);
    m_startFrame = index;
    m_clock.start();
    request(index);
}

void TimelapsePlayer::tick()
{
    const int last = m_frameCount - 1;
    // Started at frame 60 with 500 ms gone, the frame due is 60 + 500 * 30 / 1000 = 75, whichever
    // frames were shown between.
    const int due = m_startFrame + int(m_clock.elapsed() * TimelapseFrames::framesPerSecond / 1000);
    if (due < last) {
        request(due);
    } else if (m_position == last) {
        pause();
    } else {
        // Playing ends once the last frame shows.
        m_timer->stop();
        request(last);
    }
}

void TimelapsePlayer::request(int index)
{
    // Noted even while another frame is being made: the handler in make compares it with
    // m_position and carries on from there.
    m_wanted = index;
    if (!m_making && index != m_position)
        make();
}

void TimelapsePlayer::make()
{
    m_making = true;
    const int index = m_wanted;
    // The frames go with the work, so a player gone meanwhile leaves them to it.
    const QFuture<QImage> made = QtConcurrent::run(BackgroundWork::pool(), [frames = m_frames, index] { return frames->frame(index); });
    whenFinished(this, made, [this, index](QFuture<QImage> done) {
        m_making = false;
        if (const QString failure = futureFailure(done); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("replay - error: frame %1: %2").arg(index).arg(failure));
            // Not asked for again: playing stops at the frame shown.
            m_wanted = m_position;
            pause();
            return;
        } else {
            m_frame = done.result();
            m_position = index;
            emit frameChanged();
            if (m_playing && !m_timer->isActive() && m_position == m_frameCount - 1)
                pause();
        }
        if (m_wanted != m_position)
            make();
    });
}
