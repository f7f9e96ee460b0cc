#include "app/modules/draft_image/controllers/draft_image_controller.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/providers/draft_image_provider.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/translations.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {
QString failureText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}
} // namespace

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

QFuture<void> DraftImageController::getAllDraftImages()
{
    isLoading.set(true);
    QFuture<QList<DraftImage>> read;
    try {
        read = DraftImageProvider::instance().getAllDraftImages();
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("getAllDraftImages - error: ") + failureText(error));
        isLoading.set(false);
        return QtFuture::makeReadyFuture();
    }
    return read
        .then(this, [this](QFuture<QList<DraftImage>> drafts) {
            try {
                draftImages.assign(drafts.result());
            } catch (const std::exception &error) {
                Log::error(this, QStringLiteral("getAllDraftImages - error: ") + failureText(error));
            } catch (...) {
                Log::error(this, QStringLiteral("getAllDraftImages - error: unknown failure"));
            }
            isLoading.set(false);
        });
}

QFuture<void> DraftImageController::deleteDraftImage(qint64 id)
{
    QFuture<void> deletion;
    try {
        deletion = DraftImageProvider::instance().deleteDraftImage(id);
    } catch (const std::exception &error) {
        Log::error(this, QStringLiteral("deleteDraftImage - error: ") + failureText(error));
        return QtFuture::makeReadyFuture();
    }
    return deletion
        .then(this,
              [this] {
                  Navigator::instance().back();
                  return getAllDraftImages();
              })
        .unwrap()
        .then(this, [] { AppSnackBarUtil::successSnackBar(translate(QStringLiteral("deleteMessage"))); })
        .onFailed(this, [this](const std::exception &error) {
            Log::error(this, QStringLiteral("deleteDraftImage - error: ") + failureText(error));
        })
        .onFailed(this, [this] { Log::error(this, QStringLiteral("deleteDraftImage - error: unknown failure")); });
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
