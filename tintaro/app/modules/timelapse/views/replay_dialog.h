#pragma once

#include "app/modules/timelapse/timelapse_export.h"
#include "app/modules/widgets/dialog_card.h"
#include "app/pictures/canvas_capture.h"
#include "framework/widgets/dialog_layer.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class PaperView;
class TimelapsePlayer;

// The replay of a painting, from the blank page to the finished picture: it plays at once, with a
// play and pause button (Space), a scrubber and the time, and "Save video", which writes the
// replay into the user's videos folder with a progress bar and a cancel button, and says where the
// video went. Escape or the close button stop it; an export still running is then cancelled.
class ReplayDialog : public DialogCard, public DialogSizing
{
    Q_OBJECT
public:
    // document is the painting's, canvas its paper and line art.
    ReplayDialog(const QByteArray &document, const CanvasCapture::Canvas &canvas, QWidget *parent = nullptr);
    // Closed while a video is being saved: the export stops, and the user is told.
    ~ReplayDialog() override;

    TimelapsePlayer *player() const { return m_player; }
    TimelapseExport *videoExport() const { return m_export; }

    QSize sizeHint() const override;
    std::optional<QSize> sizeFor(const QSize &room) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPlayer();
    void showFrame();
    void saveVideo();
    void showProgress(int done, int total);
    void finishExport(TimelapseExport::Outcome outcome, const QString &path);
    void retranslate();

    const QByteArray m_document;
    const CanvasCapture::Canvas m_canvas;
    TimelapsePlayer *m_player;
    TimelapseExport *m_export;
    QLabel *m_title;
    QToolButton *m_close;
    PaperView *m_view;
    QToolButton *m_play;
    QSlider *m_scrubber;
    QLabel *m_time;
    QComboBox *m_format;
    QPushButton *m_save;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};
