/*
 * Supplies the book-specific parts of a paged list: the address of a page and the entries in its
 * answer. Loading itself is left to PagedListController.
 */
#include "app/modules/book_detail/controllers/book_detail_controller.h"

#include "app/data/json/json_reader.h"
#include "app/network/http_helper.h"

BookDetailController::BookDetailController()
    : PagedListController(Endpoints::coloringBooks, QStringLiteral("getPopularImages - error: "), QStringLiteral("_loadMore - error: "))
{
}

void BookDetailController::onInit()
{
    // The scroll position is followed only once the first page has been dealt with.
    loadFirstPage([this] { listenToScrolling(); });
}

QFuture<void> BookDetailController::getColoringImageBook()
{
    // Passes no follow-up, unlike onInit(), so calling this does not start listening to scrolling
    // again.
    return loadFirstPage();
}

QUrl BookDetailController::pageUrl(qint64 page) const
{
    return HttpHelper::url(HttpHelper::commonBase(), HttpHelper::bookPath(bookIdArgument()), {{QueryKeys::page, QString::number(page)}});
}

QVariantList BookDetailController::entriesOf(const QVariantMap &answer) const
{
    // Checked first, so the array read below meets only a value that is present and not null.
    if (JsonReader::isAbsentOrNull(answer, QStringLiteral("coloring_images")))
        return {};
    return JsonReader::array(answer, QStringLiteral("coloring_images"));
}
