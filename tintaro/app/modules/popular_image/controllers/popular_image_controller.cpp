#include "app/modules/popular_image/controllers/popular_image_controller.h"

#include "app/network/http_helper.h"

PopularImageController::PopularImageController()
    : PagedListController(Endpoints::popularImages, QStringLiteral("getPopularImages - error: "), QStringLiteral("_loadMore - error: "))
{
}

void PopularImageController::onInit()
{
    // The scroll position is followed only once the first page has been dealt with.
    loadFirstPage([this] { listenToScrolling(); });
}

QFuture<void> PopularImageController::getPopularImages()
{
    return loadFirstPage();
}
