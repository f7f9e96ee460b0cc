#pragma once

#include "app/pictures/canvas_capture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>

#include <memory>

class QTimer;
class TimelapseFrames;

// Plays a painting's replay. The steps are read from the painting's document and every frame is
// made off the user-interface thread, one at a time: while one is being made, only the latest
// frame asked for waits, so a slow frame makes playing skip ahead rather than fall behind. Playing
// starts as soon as the first frame is there and pauses at the end.
class TimelapsePlayer : public QObject
{
    Q_OBJECT
public:
    enum class State { reading, ready, failed };

    TimelapsePlayer(const QByteArray &document, const CanvasCapture::Canvas &canvas, const QSize &frameSize, QObject *parent = nullptr);
    ~TimelapsePlayer() override;

    State state() const { return m_state; }
    int frameCount() const { return m_frameCount; }
    // The frame shown, and its index.
    const QImage &frame() const { return m_frame; }
    int position() const { return m_position; }
    bool isPlaying() const { return m_playing; }

    void play();
    void pause();
    void togglePlaying();
    // Shows frame index; playing goes on from there.
    void seek(int index);

signals:
    void stateChanged();
    void frameChanged();
    void playingChanged();

private:
    void request(int index);
    void make();
    void tick();

    State m_state = State::reading;
    std::shared_ptr<TimelapseFrames> m_frames;
    int m_frameCount = 0;
    QImage m_frame;
    int m_position = -1;
    int m_wanted = 0;
    bool m_making = false;
    bool m_playing = false;
    QTimer *m_timer;
    // Since the frame playing started from was shown.
    QElapsedTimer m_clock;
    int m_startFrame = 0;
};
