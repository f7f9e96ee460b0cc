/*
 * Carries one draft save from start to finish within the object's own lifetime. The constructor
 * raises the overlay, gathers the pieces as futures and hands them to the provider; the completion
 * handler then picks one of three endings. Each ending shows a notice, lowers the overlay and
 * schedules deletion, so exactly one of them has to run per save.
 */
#include "app/modules/paint/work/draft_saving.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/pictures/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/loading_overlay.h"

#include <QtConcurrent/QtConcurrentRun>

DraftSaving *DraftSaving::start(Frame &frame, qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document,
                                const QString &lineArtUrl)
{
    return new DraftSaving(frame, imageId, canvas, document, lineArtUrl);
}

// A child of the loading overlay: it goes with the window at the latest, never outliving its frame.
DraftSaving::DraftSaving(Frame &frame, qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document,
                         const QString &lineArtUrl)
    : QObject(&frame.loading())
    , m_frame(frame)
    , m_drawables(canvas.drawables)
    , m_pending(frame.pendingWork().begin())
{
    m_frame.loading().showOverlay();
    // The task captures its own QImage, which shares the pixels by reference count, because canvas
    // is only a reference and may be gone when the pool runs it.
    const QImage lineArt = canvas.lineArt;
    const DraftSave save {imageId, CanvasCapture::draftPng(canvas), QtFuture::makeReadyFuture(document),
                          QtConcurrent::run(BackgroundWork::pool(), [lineArt] { return ImageHelper::pngOf(lineArt); }), lineArtUrl};
    // A failure can be thrown here as well as arrive through the future; both routes must reach an
    // ending, or the overlay would stay up.
    QFuture<void> stored;
    try {
        stored = DraftImageProvider::instance().saveDraft(save);
    } catch (const std::exception &error) {
        // This runs inside the constructor, which works because fail() only schedules the
        // deletion: start() still returns a live pointer.
        fail(QString::fromUtf8(error.what()));
        return;
    }
    // DraftSaveError is tested before the general case, so it gets the notice without an error in
    // the log.
    whenFinished(this, stored, [this](QFuture<void> done) {
        if (futureFailure(done).isEmpty())
            succeed();
        else if (futureFailureIs<DraftSaveError>(done))
            nothingToSave();
        else
            fail(futureFailure(done));
    });
}

void DraftSaving::succeed()
{
    AppSnackBarUtil::successSnackBar(m_frame.notices(), translate(QStringLiteral("saveChangeSuccess")));
    m_frame.loading().dismissOverlay();
    emit saved(m_drawables);
    deleteLater();
}

// No canvas to capture yet: a failed save, though nothing went wrong.
void DraftSaving::nothingToSave()
{
    AppSnackBarUtil::errorSnackBar(m_frame.notices(), translate(QStringLiteral("saveChangeFail")));
    m_frame.loading().dismissOverlay();
    deleteLater();
}

void DraftSaving::fail(const QString &failure)
{
    Log::error(this, QStringLiteral("saveImageToDraft - error: ") + failure);
    AppSnackBarUtil::errorSnackBar(m_frame.notices(), translate(QStringLiteral("saveChangeFail")));
    m_frame.loading().dismissOverlay();
    deleteLater();
}
