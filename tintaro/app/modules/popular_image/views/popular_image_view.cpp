/*
 * Fills the widget edge to edge with one paged grid of four fixed columns, whose pages come from
 * the PopularImageController found in the frame's registry.
 */
#include "app/modules/popular_image/views/popular_image_view.h"

#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/popular_image/controllers/popular_image_controller.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/frame.h"

#include <QVBoxLayout>

PopularImageView::PopularImageView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_body(new PagedPictureGrid(frame.controllers().find<PopularImageController>(), GridColumns::fixed(4), frame.pictures(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}
