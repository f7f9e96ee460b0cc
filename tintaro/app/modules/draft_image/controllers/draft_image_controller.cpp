/*
 * Keeps the observable list of drafts in step with the draft store. The first read, pulls, store
 * changes, returns to the foreground and deletions all end in readDrafts(), which fetches
 * summaries, sorts them and publishes them. A count of running reads and one flag fold quiet
 * requests that arrive during a read into a single later one. Failures are logged, and the busy
 * flags are lowered on the failing paths too.
 */
#include "app/modules/draft_image/controllers/draft_image_controller.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/providers/draft_image_provider.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

void DraftImageController::onInit()
{
    connect(&frame().lifecycle(), &AppLifecycle::changed, this, &DraftImageController::lifecycleChanged);
    // Connected before the first read starts, so a change announced while it runs is remembered in
    // m_readAgain instead of being missed.
    connect(&DraftImageProvider::instance(), &DraftImageProvider::draftsChanged, this, &DraftImageController::refresh);
    getAllDraftImages();
}

void DraftImageController::lifecycleChanged(AppLifecycle::State state)
{
    // There is no default branch, so a compiler with switch warnings on can point out a state
    // added without a handler.
    switch (state) {
    case AppLifecycle::State::resumed:
        onResumed();
        break;
    case AppLifecycle::State::inactive:
        onInactive();
        break;
    case AppLifecycle::State::hidden:
        onHidden();
        break;
    case AppLifecycle::State::paused:
        onPaused();
        break;
    case AppLifecycle::State::detached:
        onDetached();
        break;
    }
}

void DraftImageController::getAllDraftImages()
{
    readDrafts(true, [] {});
}

void DraftImageController::refresh()
{
    // Three changes during one read set the same flag three times, and one further read follows.
    if (m_readsUnderWay > 0) {
        m_readAgain = true;
        return;
    }
    readDrafts(false, [] {});
}

void DraftImageController::readDrafts(bool loud, const std::function<void()> &afterwards)
{
    // A count rather than a flag, because loud reads do not wait: one started during a quiet read
    // makes it 2.
    ++m_readsUnderWay;
    if (loud)
        isLoading.set(true);
    // Must run exactly once for each read, also when it fails, or the count would never return to
    // 0 and refresh() would postpone its reads for good. It copies afterwards, since the caller's
    // reference may be gone when the read ends.
    const auto finish = [this, loud, afterwards] {
        --m_readsUnderWay;
        if (loud)
            isLoading.set(false);
        afterwards();
        // Only the last read to end starts the postponed one. The flag is cleared as it is tested;
        // left set, each follow-up read would start another.
        if (m_readsUnderWay == 0 && std::exchange(m_readAgain, false))
            refresh();
    };
    QFuture<QList<DraftImage>> read;
    // The provider may throw before there is a future to wait for, so this path does its own
    // logging and calls finish() itself.
    try {
        read = DraftImageProvider::instance().getDraftSummaries();
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("getAllDraftImages - error: ") + QString::fromUtf8(error.what()));
        finish();
        return;
    }
    whenFinished(this, read, [this, finish](QFuture<QList<DraftImage>> drafts) {
        if (const QString failure = futureFailure(drafts); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("getAllDraftImages - error: ") + failure);
        } else {
            QList<DraftImage> read = drafts.result();
            DraftImage::sortMostRecentFirst(read);
            // Compared after sorting, so that a mere difference in order does not count as a
            // change. An equal list is not assigned, which holds for loud reads as well.
            if (read != draftImages.value())
                draftImages.assign(read);
        }
        finish();
    });
}

void DraftImageController::deleteDraftImage(qint64 id)
{
    if (isDeleting)
        return;
    // Stays true through the deletion and the read that follows it, so another deletion cannot
    // start before the list is up to date.
    isDeleting.set(true);
    QFuture<void> deletion;
    try {
        deletion = DraftImageProvider::instance().deleteDraftImage(id);
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("deleteDraftImage - error: ") + QString::fromUtf8(error.what()));
        isDeleting.set(false);
        return;
    }
    whenFinished(this, deletion, [this](QFuture<void> deleted) {
        if (const QString failure = futureFailure(deleted); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("deleteDraftImage - error: ") + failure);
            isDeleting.set(false);
            return;
        }
        // The confirmation closes as soon as the deletion has succeeded. The message waits for the
        // read to end, and appears even if that read failed, since the draft is gone either way.
        frame().navigator().back();
        readDrafts(true, [this] {
            isDeleting.set(false);
            AppSnackBarUtil::successSnackBar(frame().notices(), translate(QStringLiteral("deleteMessage")));
        });
    });
}

void DraftImageController::onResumed()
{
    Log::info(this, QStringLiteral("onResumed"));
    // A quiet read, so returning to the application does not replace the grid with the
    // placeholder.
    refresh();
}

// This handler and the three after it only log; the list and the flags stay as they are.
void DraftImageController::onInactive()
{
    Log::info(this, QStringLiteral("onInactive"));
}

void DraftImageController::onHidden()
{
    Log::info(this, QStringLiteral("onHidden"));
}

void DraftImageController::onPaused()
{
    Log::info(this, QStringLiteral("onPaused"));
}

void DraftImageController::onDetached()
{
    Log::info(this, QStringLiteral("onDetached"));
}
