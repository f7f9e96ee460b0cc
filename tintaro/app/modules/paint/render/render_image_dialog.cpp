/*
 * Turns a capture that is still pending into a dialog: a spinner at first, then the picture with
 * its buttons, or a not-found text when the capture failed or gives no image. The bytes are kept
 * as they arrived and go to the gallery on download, while the decoded image serves for showing
 * and sizing. A download raises m_isDownloading, which the button follows, and its outcomes meet
 * in finishDownload, which tells the user and lowers the flag again. The size the dialog asks for
 * depends on m_state, so the state changes only after the matching widgets are built.
 */
#include "app/modules/paint/render/render_image_dialog.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/paint/render/download_button.h"
#include "app/modules/paint/render/picture_zoom_view.h"
#include "app/modules/widgets/button_tips.h"
#include "app/modules/widgets/keyboard_button.h"
#include "framework/core/future_failure.h"
#include "framework/core/icons.h"
#include "framework/core/log.h"
#include "framework/core/picture_decoder.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/spinner.h"
#include "platform/services.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {
// A path as the user knows it: the home folder as "~", and a place to break the line after each
// folder, so that a long path wraps instead of widening the notice.
QString readablePath(const QString &path)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(path));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator is part of the comparison so that only whole folder names match: with the home
    // folder /home/user, the path /home/user2/a.png stays as it is.
    if (shown.startsWith(home + QDir::separator()))
        shown = QLatin1Char('~') + shown.mid(home.size());
    // U+200B is a zero-width space: it allows a line break without showing. It also makes the
    // result fit for display only, as it no longer names the file.
    return shown.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
}

constexpr qreal maximumZoom = 10;
constexpr int galleryQuality = 80;
constexpr int pictureGap = 8;
} // namespace

RenderImageDialog::RenderImageDialog(QFuture<QByteArray> pendingImage, QWidget *parent)
    : DialogCard(parent)
{
    showWaiting();
    whenFinished(this, pendingImage, [this](QFuture<QByteArray> captured) {
        // result() would throw for a failed capture, so the failure is read first and becomes an
        // empty array. Failed captures and bytes that are not a picture then share the null check
        // below.
        const QByteArray png = futureFailure(captured).isEmpty() ? captured.result() : QByteArray();
        const QImage picture = PictureDecoder::decode(png).image;
        if (picture.isNull())
            showNotFound();
        else
            showPicture(png, picture);
    });
}

QSize RenderImageDialog::sizeHint() const
{
    // Waiting and not found share one small fixed size; only a picture lets the layout decide.
    return m_state == State::picture ? DialogCard::sizeHint() : QSize(280, 160);
}

std::optional<QSize> RenderImageDialog::sizeFor(const QSize &room) const
{
    if (m_state != State::picture)
        return std::nullopt;
    // What surrounds the picture: the margins, the close button's row, the gap and the button.
    const QMargins margins = layout()->contentsMargins();
    // With the margins set in showPicture and a download button 44 high, this is 32 wide and 12 +
    // 8 + 44 + 20 = 84 high plus the close row. The row and the button exist only in the picture
    // state, which the early return above ensures.
    const QSize chrome(margins.left() + margins.right(),
                       margins.top() + m_closeRow->sizeHint().height() + pictureGap + m_download->sizeHint().height() + margins.bottom());
    // The picture is scaled up as well as down to fill what is left. Room of 800 by 800 after the
    // chrome gives a 1000 by 2000 picture 400 by 800. The minimum hint then keeps a very narrow
    // picture from squeezing the buttons.
    const QSize picture = m_picture->image().size().scaled(room - chrome, Qt::KeepAspectRatio);
    return (picture + chrome).expandedTo(minimumSizeHint());
}

QString RenderImageDialog::pictureName()
{
    // The name is the current time in microseconds since the epoch, so pictures saved one after
    // another get different names without asking the gallery what it holds.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    return QStringLiteral("IMG_") + QString::number(qint64(micros.count()));
}

void RenderImageDialog::clearBody()
{
    while (QLayoutItem *item = body()->takeAt(0)) {
        // Taking an item out of a layout does not remove its widget, which would stay a visible
        // child of the dialog.
        delete item->widget();
        delete item->layout();
        delete item;
    }
}

void RenderImageDialog::setState(State state)
{
    m_state = state;
    // The size hint depends on the state, so the surrounding layout has to be told to ask again.
    updateGeometry();
}

void RenderImageDialog::showWaiting()
{
    body()->addWidget(new Spinner(24, this), 0, Qt::AlignCenter);
}

void RenderImageDialog::showNotFound()
{
    clearBody();
    auto *text = new QLabel(translate(QStringLiteral("imgNotFound")), this);
    text->setObjectName(QStringLiteral("imgNotFound"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    body()->addWidget(text, 1, Qt::AlignCenter);
    setState(State::notFound);
}

void RenderImageDialog::showPicture(const QByteArray &png, const QImage &image)
{
    clearBody();
    // Kept in encoded form for download, so saving does not have to encode the decoded image
    // again.
    m_bytes = png;
    // Created before the download button, whose click handler and observer both use it.
    m_isDownloading = std::make_unique<Rx<bool>>(false);
    layout()->setContentsMargins(16, 12, 16, 20);

    m_closeRow = new QHBoxLayout;
    m_closeRow->addWidget(printButton());
    m_closeRow->addWidget(replayButton());
    m_closeRow->addStretch(1);
    m_closeRow->addWidget(_getCloseButton());
    body()->setSpacing(0);
    body()->addLayout(m_closeRow);
    m_picture = new PictureZoomView(image, maximumZoom, this);
    m_picture->setObjectName(QStringLiteral("picture"));
    body()->addWidget(m_picture, 1);
    body()->addSpacing(pictureGap);

    m_download = new DownloadButton(this);
    m_download->setObjectName(QStringLiteral("download"));
    m_download->setText(translate(QStringLiteral("downloadImg")));
    body()->addWidget(m_download, 0, Qt::AlignHCenter);
    connect(m_download, &DownloadButton::clicked, this, &RenderImageDialog::download);
    observe(*m_isDownloading, m_download, [this] { m_download->setBusy(m_isDownloading->value()); });
    // Comes last because sizeFor reads the close row, the picture view and the download button as
    // soon as the state is picture.
    setState(State::picture);
}

// A small icon button in the card's top row, its tooltip following the language.
QToolButton *RenderImageDialog::cornerButton(const QString &name, char32_t glyph, const std::function<QString()> &tip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(Icons::icon(glyph, palette().color(QPalette::PlaceholderText), 22));
    button->setIconSize({22, 22});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip());
    // tip is a function and not a finished text so that the words can be looked up again in the
    // new language. The handler holds its own copy, since the parameter is a reference that may be
    // gone by then.
    whenLanguageChanges(button, [button, tip] { button->setToolTip(tip()); });
    KeyboardButton::prepareIcon(button);
    return button;
}

QWidget *RenderImageDialog::_getCloseButton()
{
    QToolButton *close = cornerButton(QStringLiteral("close"), Icons::close,
                                      [] { return ButtonTips::text(ButtonTips::Button::close); });
    connect(close, &QToolButton::clicked, this, [this] { Frame::of(this).navigator().back(); });
    return close;
}

QWidget *RenderImageDialog::printButton()
{
    QToolButton *print = cornerButton(QStringLiteral("print"), Icons::printer,
                                      [] { return translate(QStringLiteral("tipPrint")); });
    connect(print, &QToolButton::clicked, this, &RenderImageDialog::printPressed);
    return print;
}

QWidget *RenderImageDialog::replayButton()
{
    // Copied into the tooltip function, so the tooltip and the enabled state keep agreeing even if
    // the member changes later.
    const QString why = m_replayUnavailable;
    QToolButton *replay = cornerButton(QStringLiteral("replay"), Icons::playCircleOutline,
                                       [why] { return translate(why.isEmpty() ? QStringLiteral("tipReplay") : why); });
    // Disabled, it still says why in its tooltip.
    replay->setEnabled(why.isEmpty());
    connect(replay, &QToolButton::clicked, this, &RenderImageDialog::replayPressed);
    return replay;
}

void RenderImageDialog::setReplayUnavailable(const QString &whyKey)
{
    // Read once, when showPicture builds the replay button, so it has to be set before then; a
    // later call leaves that button as it is. An empty key means that replay is available.
    m_replayUnavailable = whyKey;
}

void RenderImageDialog::download()
{
    // Raised before the gallery is called, so that an immediate failure also passes through
    // finishDownload with the flag up and lowers it again.
    m_isDownloading->set(true);
    QFuture<QVariantMap> answer;
    // A save can fail in three ways: the call throws before there is a future, the future itself
    // fails, or the gallery answers without success. Each is logged with its own reason, while the
    // user sees the same notice.
    try {
        answer = Services::gallery().saveImage(m_bytes, galleryQuality, pictureName());
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("downloadImage - error: ") + QString::fromUtf8(error.what()));
        finishDownload(false);
        return;
    }
    whenFinished(this, answer, [this](QFuture<QVariantMap> answered) {
        if (const QString failure = futureFailure(answered); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("downloadImage - error: ") + failure);
            finishDownload(false);
            return;
        }
        const QVariantMap answer = answered.result();
        const QVariant success = answer.value(QStringLiteral("isSuccess"));
        // Only a real boolean true counts. A missing entry, or a number or string that toBool
        // would accept, is treated as not saved.
        const bool saved = success.typeId() == QMetaType::Bool && success.toBool();
        if (!saved) {
            const QString why = answer.value(QStringLiteral("errorMessage")).toString();
            Log::error(this, QStringLiteral("downloadImage - error: ") + (why.isEmpty() ? QStringLiteral("the gallery did not store the picture") : why));
        }
        // The path is optional: a missing one becomes an empty string, and the success notice then
        // leaves out the line saying where the picture went.
        finishDownload(saved, answer.value(QStringLiteral("filePath")).toString());
    });
}

void RenderImageDialog::finishDownload(bool succeeded, const QString &filePath)
{
    if (succeeded)
        AppSnackBarUtil::successSnackBar(Frame::of(this).notices(), translate(QStringLiteral("saveImageSuccess")),
                                         filePath.isEmpty() ? QString() : translate(QStringLiteral("savedAs")).arg(readablePath(filePath)));
    else
        AppSnackBarUtil::errorSnackBar(Frame::of(this).notices(), translate(QStringLiteral("saveImageFail")));
    m_isDownloading->set(false);
}
