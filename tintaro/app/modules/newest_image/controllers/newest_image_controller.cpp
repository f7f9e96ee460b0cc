#include "app/modules/newest_image/controllers/newest_image_controller.h"

#include "app/network/http_helper.h"

NewestImageController::NewestImageController()
    : PagedListController(Endpoints::coloringImages, QStringLiteral("getNewestImagePagination - error: "),
                          QStringLiteral("getNewestImagePagination - error: "))
{
}

void NewestImageController::onInit()
{
    // The scroll position is followed only once the first page has been dealt with.
    loadFirstPage([this] { listenToScrolling(); });
}

QFuture<void> NewestImageController::getNewestImage()
{
    return loadFirstPage();
}
