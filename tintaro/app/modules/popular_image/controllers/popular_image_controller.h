#pragma once

#include "app/common/controllers/paged_list_controller.h"

// The popular pictures, page by page.
class PopularImageController : public PagedListController
{
    Q_OBJECT
public:
    PopularImageController();

    // Loads the first page, then follows the scroll position.
    void onInit() override;
    QFuture<void> getPopularImages();
};
