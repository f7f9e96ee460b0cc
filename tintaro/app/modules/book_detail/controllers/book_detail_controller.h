#pragma once

#include "app/common/controllers/paged_list_controller.h"

// The pictures of one book, the current route's "book_id", page by page.
class BookDetailController : public PagedListController
{
    Q_OBJECT
public:
    BookDetailController();

    // Loads the first page, then follows the scroll position.
    void onInit() override;
    QFuture<void> getColoringImageBook();

protected:
    QUrl pageUrl(qint64 page) const override;
    // "coloring_images"; a missing or null array is a page without entries.
    QVariantList entriesOf(const QVariantMap &answer) const override;
};
