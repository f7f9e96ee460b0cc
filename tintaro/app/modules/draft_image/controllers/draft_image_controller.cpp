#include "app/modules/draft_image/controllers/draft_image_controller.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/future_failure.h"
#include "framework/when_finished.h"
#include "app/providers/draft_image_provider.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/translations.h"

#include <QCoreApplication>
#include <QGuiApplication>

void DraftImageController::onInit()
{
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, &DraftImageController::applicationStateChanged);
        connect(application, &QCoreApplication::aboutToQuit, this, &DraftImageController::onDetached);
    }
    getAllDraftImages();
}

void DraftImageController::applicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        onResumed();
        break;
    case Qt::ApplicationInactive:
        onInactive();
        break;
    case Qt::ApplicationHidden:
        onHidden();
        break;
    case Qt::ApplicationSuspended:
        onPaused();
        break;
    }
}

void DraftImageController::getAllDraftImages()
{
    readDrafts([] {});
}

void DraftImageController::readDrafts(const std::function<void()> &afterwards)
{
    isLoading.set(true);
    QFuture<QList<DraftImage>> read;
    try {
        read = DraftImageProvider::instance().getAllDraftImages();
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("getAllDraftImages - error: ") + QString::fromUtf8(error.what()));
        isLoading.set(false);
        afterwards();
        return;
    }
    whenFinished(this, read, [this, afterwards](QFuture<QList<DraftImage>> drafts) {
        if (const QString failure = futureFailure(drafts); failure.isEmpty())
            draftImages.assign(drafts.result());
        else
            Log::error(this, QStringLiteral("getAllDraftImages - error: ") + failure);
        isLoading.set(false);
        afterwards();
    });
}

void DraftImageController::deleteDraftImage(qint64 id)
{
    QFuture<void> deletion;
    try {
        deletion = DraftImageProvider::instance().deleteDraftImage(id);
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("deleteDraftImage - error: ") + QString::fromUtf8(error.what()));
        return;
    }
    whenFinished(this, deletion, [this](QFuture<void> deleted) {
        if (const QString failure = futureFailure(deleted); !failure.isEmpty()) {
            Log::error(this, QStringLiteral("deleteDraftImage - error: ") + failure);
            return;
        }
        Navigator::instance().back();
        readDrafts([] { AppSnackBarUtil::successSnackBar(translate(QStringLiteral("deleteMessage"))); });
    });
}

void DraftImageController::onResumed()
{
    Log::info(this, QStringLiteral("onResumed"));
    getAllDraftImages();
}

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
