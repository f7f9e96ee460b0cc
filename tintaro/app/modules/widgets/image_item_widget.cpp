/*
 * Shows a picture as a pressable tile and opens the paint screen for it. A left press and a
 * release inside the tile lead to open, which checks for a colouring address and hands over to
 * openPaintScreen. That function is free-standing and needs only an address and an id, so it can
 * be used without a tile.
 */
#include "app/modules/widgets/image_item_widget.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/widgets/paint_widget.h"
#include "framework/navigator.h"
#include "framework/picture_view.h"
#include "framework/translations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padding = 6;
constexpr qreal radius = 12;
} // namespace

ImageItemWidget::ImageItemWidget(const ColoringImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_preview(PictureView::fromNetwork(QUrl(image.imageUrl()), 24, this))
{
    setCursor(Qt::PointingHandCursor);
}

void ImageItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The tap feedback: the card's rim darkens while it is held.
    painter.fillPath(card, m_pressed ? QColor::fromRgba(0xFFE0E0E0) : QColor(Qt::white));
    painter.setPen(QColor::fromRgba(0x14000000));
    painter.drawPath(card);
}

void ImageItemWidget::resizeEvent(QResizeEvent *)
{
    // The preview covers all but a rim 6 wide, so a tile 120 across has a preview of 108.
    m_preview->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
}

void ImageItemWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void ImageItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // The pressed look is cleared wherever the release lands, but only a release inside goes on to
    // open.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        open();
}

void ImageItemWidget::open()
{
    // Without a colouring address there is nothing to paint, so the user gets a notice and stays
    // on this page.
    if (m_image.coloringUrl().isEmpty()) {
        AppSnackBarUtil::infoSnackBar(translate(QStringLiteral("coloringNotFound")));
        return;
    }
    openPaintScreen(m_image.coloringUrl(), m_image.id());
}

void openPaintScreen(const QString &coloringUrl, qint64 imageId)
{
    // The builder keeps its own copies of the address and the id, so it does not depend on the
    // tile that was pressed.
    Navigator::instance().off(QStringLiteral("PaintWidget"), [coloringUrl, imageId] {
        return new PaintWidget(PictureView::fromNetwork(QUrl(coloringUrl), 48), imageId);
    });
}
