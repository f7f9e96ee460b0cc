#include "app/modules/paint/work/draft_saving.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/pictures/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "framework/background_work.h"
#include "framework/future_failure.h"
#include "framework/loading_overlay.h"
#include "framework/log.h"
#include "framework/translations.h"
#include "framework/when_finished.h"

#include <QtConcurrent/QtConcurrentRun>

DraftSaving *DraftSaving::start(qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document,
                                const QString &lineArtUrl)
{
    return new DraftSaving(imageId, canvas, document, lineArtUrl);
}

DraftSaving::DraftSaving(qint64 imageId, const CanvasCapture::Canvas &canvas, const QByteArray &document,
                         const QString &lineArtUrl)
    : m_drawables(canvas.drawables)
    , m_pending(PendingWork::instance().begin())
{
    LoadingOverlay::showOverlay();
    const QImage lineArt = canvas.lineArt;
    const DraftSave save {imageId, CanvasCapture::draftPng(canvas), QtFuture::makeReadyFuture(document),
                          QtConcurrent::run(BackgroundWork::pool(), [lineArt] { return ImageHelper::pngOf(lineArt); }), lineArtUrl};
    QFuture<void> stored;
    try {
        stored = DraftImageProvider::instance().saveDraft(save);
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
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
    AppSnackBarUtil::successSnackBar(translate(QStringLiteral("saveChangeSuccess")));
    LoadingOverlay::dismissOverlay();
    emit saved(m_drawables);
    deleteLater();
}

// No canvas to capture yet: a failed save, though nothing went wrong.
void DraftSaving::nothingToSave()
{
    AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
    LoadingOverlay::dismissOverlay();
    deleteLater();
}

void DraftSaving::fail(const QString &failure)
{
    Log::error(this, QStringLiteral("saveImageToDraft - error: ") + failure);
    AppSnackBarUtil::errorSnackBar(translate(QStringLiteral("saveChangeFail")));
    LoadingOverlay::dismissOverlay();
    deleteLater();
}
