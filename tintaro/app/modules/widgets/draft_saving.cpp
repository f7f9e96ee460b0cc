/*
 * Runs a save as two asynchronous steps, the capture and then the write, with the second started
 * from the first one's result. Each ending shows one notice, takes down the overlay raised in the
 * constructor and schedules the object's deletion. The pending-work token is a member, so it is
 * held until that deletion. A new way to end must do the same, or the overlay and the token would
 * stay.
 */
#include "app/modules/widgets/draft_saving.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/providers/draft_image_provider.h"
#include "framework/future_failure.h"
#include "framework/loading_overlay.h"
#include "framework/log.h"
#include "framework/translations.h"
#include "framework/when_finished.h"

DraftSaving *DraftSaving::start(qint64 imageId, const CanvasCapture::Canvas &canvas)
{
    return new DraftSaving(imageId, canvas);
}

DraftSaving::DraftSaving(qint64 imageId, const CanvasCapture::Canvas &canvas)
    : m_imageId(imageId)
    , m_drawables(canvas.drawables)
    , m_pending(PendingWork::instance().begin())
{
    LoadingOverlay::showOverlay();
    whenFinished(this, CanvasCapture::draftPng(canvas), [this](QFuture<QByteArray> captured) {
        // The failure is checked first, because result() would rethrow an exception held by the
        // future.
        if (const QString failure = futureFailure(captured); !failure.isEmpty())
            fail(failure);
        else
            store(captured.result());
    });
}

void DraftSaving::store(const QByteArray &png)
{
    if (png.isEmpty()) {
        // No canvas to capture yet: a failed save, though nothing went wrong.
        AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
        LoadingOverlay::dismissOverlay();
        deleteLater();
        return;
    }
    QFuture<void> stored;
    // The call can throw before there is a future to watch, so that case is sent to the same
    // ending as a failed write.
    try {
        stored = DraftImageProvider::instance().saveDraftPicture(m_imageId, png);
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
    whenFinished(this, stored, [this](QFuture<void> done) {
        if (const QString failure = futureFailure(done); !failure.isEmpty())
            fail(failure);
        else
            succeed();
    });
}

void DraftSaving::succeed()
{
    AppSnackBarUtil::successSnackBar(translate(QStringLiteral("saveChangeSuccess")));
    LoadingOverlay::dismissOverlay();
    // These are the drawables taken at the start, so strokes added during the save are not
    // reported as saved.
    emit saved(m_drawables);
    deleteLater();
}

void DraftSaving::fail(const QString &failure)
{
    Log::error(this, QStringLiteral("saveImageToDraft - error: ") + failure);
    AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
    LoadingOverlay::dismissOverlay();
    deleteLater();
}
