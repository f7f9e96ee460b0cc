/*
 * Gives the paged-list base what is particular to one book: where a page is fetched from and where
 * its entries lie in the answer. Loading, errors and scrolling stay with the base.
 */
#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"

#include "app/data/json/json_reader.h"
#include "app/network/http_helper.h"

ColoringBookDetailController::ColoringBookDetailController()
    : PagedListController(Endpoints::coloringBooks, QStringLiteral("getPopularImages - error: "), QStringLiteral("_loadMore - error: "))
{
}

void ColoringBookDetailController::onInit()
{
    // The scroll position is followed only once the first page has been dealt with.
    loadFirstPage([this] { listenToScrolling(); });
}

// Returns the future of a plain first-page load, without the scroll following that onInit() adds.
QFuture<void> ColoringBookDetailController::getColoringImageBook()
{
    return loadFirstPage();
}

QUrl ColoringBookDetailController::pageUrl(qint64 page) const
{
    return HttpHelper::url(HttpHelper::languageBase(), HttpHelper::bookPath(bookIdArgument()), {{QueryKeys::page, QString::number(page)}});
}

QVariantList ColoringBookDetailController::entriesOf(const QVariantMap &answer) const
{
    // Presence decides, not length: an empty "coloring_books" array gives an empty page and the
    // pictures are not looked at.
    if (!JsonReader::isAbsentOrNull(answer, QStringLiteral("coloring_books")))
        return JsonReader::array(answer, QStringLiteral("coloring_books"));
    return JsonReader::array(answer, QStringLiteral("coloring_images"));
}
