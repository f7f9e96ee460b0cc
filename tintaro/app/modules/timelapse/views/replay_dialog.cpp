/*
 * Shows a painting's replay with playback controls and saves it as a video. Playback state stays
 * in TimelapsePlayer: its signals lead to showPlayer, showFrame and retranslate, which read the
 * player afresh, while clicks, keys and the scrubber call back into it. Saving goes through
 * TimelapseExport, which is given the document and canvas rather than the player's frames, so the
 * video does not depend on the size shown here. saveVideo swaps the save button for a progress bar
 * and a cancel button, and finishExport swaps them back and reports the outcome.
 */
#include "app/modules/timelapse/views/replay_dialog.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/timelapse/timelapse_frames.h"
#include "app/modules/timelapse/timelapse_player.h"
#include "app/modules/widgets/filled_button.h"
#include "app/modules/widgets/keyboard_button.h"
#include "app/modules/widgets/paper_view.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"
#include "platform/services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Frames of the replay on screen: sharp enough at the dialog's size, quick to make.
constexpr int shownSide = 720;

// Rounds down to whole seconds: 2000 frames at 30 a second are 66 seconds, shown as "1:06".
QString clockText(int frames)
{
    const int seconds = frames / TimelapseFrames::framesPerSecond;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// A scrubber: a click on its groove jumps there, as in video players, rather than stepping a page.
class Scrubber : public QSlider
{
public:
    explicit Scrubber(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left click beside the handle jumps; a press on the handle itself must not shift
        // the value before a drag.
        if (event->button() == Qt::LeftButton) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            if (!handle.contains(event->position().toPoint())) {
                // The handle's middle can travel the width less one handle. With a width of 300, a
                // handle of 20 and a range of 0 to 600, a click at 150 gives 140 of 280, so value
                // 300.
                const int span = width() - handle.width();
                setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), event->position().toPoint().x() - handle.width() / 2, span));
            }
        }
        // Runs after the jump, when the handle lies under the pointer, so the same press takes
        // hold of it: sliderPressed follows and the user can drag on from there.
        QSlider::mousePressEvent(event);
    }
};

ReplayDialog::ReplayDialog(const QByteArray &document, const CanvasCapture::Canvas &canvas, QWidget *parent)
    : DialogCard(parent)
    , m_document(document)
    , m_canvas(canvas)
    , m_player(new TimelapsePlayer(document, canvas, TimelapseFrames::frameSizeFor(canvas, shownSide), this))
    , m_export(new TimelapseExport(this))
    , m_title(new QLabel(this))
    , m_close(new QToolButton(this))
    , m_view(new PaperView(TimelapseFrames::frameSizeFor(canvas, shownSide), this))
    , m_play(new QToolButton(this))
    , m_scrubber(new Scrubber(this))
    , m_time(new QLabel(this))
    , m_format(new QComboBox(this))
    , m_save(new FilledButton(QColor::fromRgba(0xFF4CAF50), this))
    , m_progress(new QProgressBar(this))
    , m_cancel(new FilledButton(QColor::fromRgba(0xFF757575), this))
{
    setObjectName(QStringLiteral("replay"));
    m_view->setObjectName(QStringLiteral("replayFrame"));
    m_close->setObjectName(QStringLiteral("close"));
    m_play->setObjectName(QStringLiteral("play"));
    m_scrubber->setObjectName(QStringLiteral("scrubber"));
    m_format->setObjectName(QStringLiteral("videoFormat"));
    m_save->setObjectName(QStringLiteral("saveVideo"));
    m_progress->setObjectName(QStringLiteral("videoProgress"));
    m_cancel->setObjectName(QStringLiteral("cancelVideo"));

    for (QToolButton *button : {m_close, m_play}) {
        button->setAutoRaise(true);
        button->setIconSize({24, 24});
        button->setCursor(Qt::PointingHandCursor);
        KeyboardButton::prepareIcon(button);
    }
    m_close->setIcon(Icons::icon(Icons::close, palette().color(QPalette::PlaceholderText), 22));
    KeyboardButton::prepare(m_save);
    KeyboardButton::prepare(m_cancel);
    // The format travels as the item's data, which saveVideo reads back, so the labels and their
    // order can change freely.
    m_format->addItem(QStringLiteral("MP4 (H.264)"), int(TimelapseVideo::Format::mp4));
    m_format->addItem(QStringLiteral("WebM (VP9)"), int(TimelapseVideo::Format::webm));
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_cancel->hide();
    // Reserves room for two-digit minutes, so the scrubber beside it does not change width as the
    // digits do.
    m_time->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00 / 00:00")));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The title shares its row with the close button.
    m_title->setFont(titleLabel()->font());
    titleLabel()->hide();
    auto *top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_close);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(m_play);
    controls->addWidget(m_scrubber, 1);
    controls->addWidget(m_time);
    auto *saving = new QHBoxLayout;
    saving->setSpacing(12);
    saving->addWidget(m_format);
    saving->addWidget(m_save, 1);
    saving->addWidget(m_progress, 1);
    saving->addWidget(m_cancel);
    body()->insertLayout(0, top);
    // The only stretch among the body's items added here, so spare height goes to the picture
    // rather than to the controls.
    body()->addWidget(m_view, 1);
    body()->addLayout(controls);
    body()->addLayout(saving);

    connect(m_close, &QToolButton::clicked, this, [this] { Frame::of(this).navigator().back(); });
    connect(m_play, &QToolButton::clicked, m_player, &TimelapsePlayer::togglePlaying);
    // Moves by drag, click, key or wheel arrive here and become a seek. showFrame blocks this
    // signal while it moves the scrubber itself, so playing does not feed back into seeking.
    connect(m_scrubber, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_player->position())
            m_player->seek(value);
    });
    // Held by the user, the scrubber stops the playing; let go, it stays paused there.
    connect(m_scrubber, &QSlider::sliderPressed, m_player, &TimelapsePlayer::pause);
    connect(m_save, &QPushButton::clicked, this, &ReplayDialog::saveVideo);
    connect(m_cancel, &QPushButton::clicked, m_export, &TimelapseExport::cancel);
    connect(m_player, &TimelapsePlayer::stateChanged, this, &ReplayDialog::showPlayer);
    connect(m_player, &TimelapsePlayer::frameChanged, this, &ReplayDialog::showFrame);
    // retranslate also picks the play button's icon and tooltip, so it serves a change of playing
    // as well as one of language.
    connect(m_player, &TimelapsePlayer::playingChanged, this, &ReplayDialog::retranslate);
    connect(m_export, &TimelapseExport::progressChanged, this, &ReplayDialog::showProgress);
    connect(m_export, &TimelapseExport::finished, this, &ReplayDialog::finishExport);
    whenLanguageChanges(this, [this] { retranslate(); });
    setFocusProxy(m_play);
    m_play->setFocus();
    // Puts the controls in their state for a replay still being read: play, scrubber and save
    // disabled, and the spinner showing.
    showPlayer();
    retranslate();
}

// The export is a child of the dialog and goes with it, so finishExport can no longer report
// anything. The message is given here, while the children still exist.
ReplayDialog::~ReplayDialog()
{
    if (m_export->isRunning())
        AppSnackBarUtil::infoSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoCancelled")));
}

QSize ReplayDialog::sizeHint() const
{
    return QSize(480, 640);
}

std::optional<QSize> ReplayDialog::sizeFor(const QSize &room) const
{
    // The frame takes what the controls leave, in the picture's shape.
    return sizeAroundPicture(m_view, TimelapseFrames::frameSizeFor(m_canvas, shownSide), room, QSize(1200, 1200), 340);
}

// Space plays or pauses unless a button has the focus, since there Space presses that button.
// Other keys go on to the card.
void ReplayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !qobject_cast<QAbstractButton *>(focusWidget())) {
        m_player->togglePlaying();
        return;
    }
    DialogCard::keyPressEvent(event);
}

void ReplayDialog::showPlayer()
{
    const bool ready = m_player->state() == TimelapsePlayer::State::ready;
    m_play->setEnabled(ready);
    m_scrubber->setEnabled(ready);
    // Saving waits for the player to be ready, so a document that could not be read is not offered
    // for export.
    m_save->setEnabled(ready && !m_export->isRunning());
    // While reading, the frame count is 0 and the range collapses to 0 to 0; with 300 frames it is
    // 0 to 299.
    m_scrubber->setRange(0, std::max(0, m_player->frameCount() - 1));
    if (m_player->state() == TimelapsePlayer::State::failed)
        AppSnackBarUtil::errorSnackBar(Frame::of(this).notices(), translate(QStringLiteral("replayFailed")));
    showFrame();
}

void ReplayDialog::showFrame()
{
    // A spinner until the first frame is there.
    m_view->show(m_player->frame(), m_player->frame().isNull());
    // Moving the scrubber here only shows where playing stands. Before the first frame the
    // position is -1 but the scrubber gets 0, a difference the valueChanged handler would take for
    // a seek.
    const QSignalBlocker quiet(m_scrubber);
    m_scrubber->setValue(std::max(0, m_player->position()));
    // Position 450 of 900 frames reads "0:15 / 0:30". The last frame, 899, still reads 0:29,
    // because its time rounds down while the total counts all the frames.
    m_time->setText(QStringLiteral("%1 / %2").arg(clockText(std::max(0, m_player->position())), clockText(m_player->frameCount())));
}

void ReplayDialog::saveVideo()
{
    const auto format = TimelapseVideo::Format(m_format->currentData().toInt());
    // When the export does not start, the dialog stays as it is, with the save button still
    // showing.
    if (!m_export->start(m_document, m_canvas, Services::paths().videosDirectory(), format))
        return;
    m_save->hide();
    m_format->setEnabled(false);
    // An empty range makes the bar a busy indicator until showProgress brings the real total.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_cancel->show();
    // The save button that was pressed is hidden now, so the keyboard focus is moved to the button
    // that took its place.
    m_cancel->setFocus();
}

void ReplayDialog::showProgress(int done, int total)
{
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

// The controls are put back before the outcome is looked at, so another export can be started
// after a failure or a cancel just as after a success.
void ReplayDialog::finishExport(TimelapseExport::Outcome outcome, const QString &path)
{
    m_progress->hide();
    m_cancel->hide();
    m_save->show();
    m_format->setEnabled(true);
    m_save->setFocus();
    using Outcome = TimelapseExport::Outcome;
    // There is no default case, so a compiler can warn when an outcome is added without a message.
    switch (outcome) {
    case Outcome::saved:
        AppSnackBarUtil::successSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoSaved")).arg(path));
        break;
    case Outcome::cancelled:
        AppSnackBarUtil::infoSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoCancelled")));
        break;
    case Outcome::folderFailed:
        AppSnackBarUtil::errorSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoFolderFailed")).arg(Services::paths().videosDirectory()));
        break;
    case Outcome::diskFull:
        AppSnackBarUtil::errorSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoDiskFull")));
        break;
    case Outcome::failed:
        AppSnackBarUtil::errorSnackBar(Frame::of(this).notices(), translate(QStringLiteral("videoFailed")));
        break;
    }
}

// Sets texts from the current language and player state without keeping anything, so it can be
// called at any time and as often as needed.
void ReplayDialog::retranslate()
{
    m_title->setText(translate(QStringLiteral("replayTitle")));
    m_close->setToolTip(translate(QStringLiteral("close")));
    const bool playing = m_player->isPlaying();
    // The icon shows what a click will do, not what is happening: pause while playing, play while
    // paused.
    m_play->setIcon(Icons::icon(playing ? Icons::pause : Icons::play, palette().color(QPalette::Text), 24));
    m_play->setToolTip(translate(playing ? QStringLiteral("tipPause") : QStringLiteral("tipPlay")));
    m_save->setText(translate(QStringLiteral("saveVideo")));
    m_cancel->setText(translate(QStringLiteral("cancel")));
}
