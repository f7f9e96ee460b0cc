#include "app/modules/grids/image_item_widget.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/picture_view.h"

namespace {
constexpr int padding = 6;
}

ImageItemWidget::ImageItemWidget(NetworkImageLoader &pictures, const ColoringImage &image, QWidget *parent)
    : TapCard(parent)
    , m_image(image)
    , m_preview(PictureView::fromNetwork(pictures, QUrl(image.imageUrl()), 24, this))
{
    // The card shows only the picture; its name is there for the pointer and screen readers.
    setToolTip(image.name());
    setAccessibleName(image.name());
}

void ImageItemWidget::resizeEvent(QResizeEvent *)
{
    m_preview->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
}

void ImageItemWidget::tapped()
{
    if (m_image.coloringUrl().isEmpty()) {
        AppSnackBarUtil::infoSnackBar(Frame::of(this).notices(), translate(QStringLiteral("coloringNotFound")));
        return;
    }
    // A picture with a draft continues it.
    PaintScreenOpener::openPicture(Frame::of(this), this, m_image.coloringUrl(), m_image.id());
}
