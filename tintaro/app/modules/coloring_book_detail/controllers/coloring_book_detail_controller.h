#pragma once

#include "app/common/controllers/paged_list_controller.h"

// The entries of one book, the current route's "book_id", in the current language, page by page:
// its sub-books, or its pictures when the server has no sub-books for it.
class ColoringBookDetailController : public PagedListController
{
    Q_OBJECT
public:
    ColoringBookDetailController();

    // Loads the first page, then follows the scroll position.
    void onInit() override;
    QFuture<void> getColoringImageBook();

protected:
    QUrl pageUrl(qint64 page) const override;
    // "coloring_books" when present and not null, otherwise the required "coloring_images".
    QVariantList entriesOf(const QVariantMap &answer) const override;
};
