/*
 * Paints the bound widget's children into an image on the calling thread, then encodes a PNG on a
 * pool thread.
 */
#include "app/modules/widgets/widget_capture.h"

#include <QBuffer>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QByteArray encodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

QFuture<QByteArray> WidgetCapture::capture() const
{
    // The QPointer turns null when the widget is destroyed, so a deleted region ends here like an
    // unbound one.
    if (!m_region || m_region->size().isEmpty())
        return QtFuture::makeReadyFuture(QByteArray());
    const qreal ratio = m_region->devicePixelRatioF();
    QImage image(m_region->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    m_region->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return QtConcurrent::run(encodePng, image);
}
