#pragma once

#include "app/common/controllers/paged_list_controller.h"

// The newest pictures, page by page.
class NewestImageController : public PagedListController
{
    Q_OBJECT
public:
    NewestImageController();

    // Loads the first page, then follows the scroll position.
    void onInit() override;
    QFuture<void> getNewestImage();
};
