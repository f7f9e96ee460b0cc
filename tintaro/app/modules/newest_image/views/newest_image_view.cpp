/*
 * Fills the view with one PagedPictureGrid fed by the controller from the frame's registry, so
 * NewestImageController must be registered before a view is built. Without layout margins the grid
 * reaches the view's edges.
 */
#include "app/modules/newest_image/views/newest_image_view.h"

#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/frame.h"

#include <QVBoxLayout>

NewestImageView::NewestImageView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_body(new PagedPictureGrid(frame.controllers().find<NewestImageController>(), GridColumns::fixed(4), frame.pictures(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}
