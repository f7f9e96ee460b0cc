/*
 * Paints a white rounded card and lays a thumbnail inside its padding. Each resize places the
 * picture and may ask the thumbnail provider for a larger image, which arrives later and is shown,
 * or a failure mark in its place.
 */
#include "app/modules/draft_image/views/widgets/draft_card.h"

#include "app/providers/draft_thumbnail_provider.h"
#include "framework/core/future_failure.h"
#include "framework/core/when_finished.h"
#include "framework/widgets/picture_view.h"

#include <QPainter>

namespace {
constexpr int padding = 6;
constexpr qreal radius = 12;
} // namespace

DraftCard::DraftCard(const DraftImage &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_picture(new PictureView(this))
{
    // Presses pass through the card and its picture to the grid's viewport, where DraftGrid tells
    // taps, holds and drags apart.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DraftCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));
    painter.setBrush(Qt::white);
    // Half a pixel inwards, the one-pixel outline falls on whole pixels and is not clipped at the
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DraftCard::resizeEvent(QResizeEvent *)
{
    m_picture->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
    requestThumbnail();
}

// A thumbnail of the picture area's size in device pixels; asked again only when the card grows
// past what was asked for.
void DraftCard::requestThumbnail()
{
    const QSize wanted = m_picture->size() * devicePixelRatioF();
    // After a request for 200x250, a wanted 180x225 asks nothing, but 210x240 does, since one
    // larger side is enough. The empty size of a card not yet laid out is passed over.
    if (wanted.isEmpty() || (m_requested.isValid() && m_requested.expandedTo(wanted) == m_requested))
        return;
    // Noted before the answer arrives, so further resizes do not repeat the same request.
    m_requested = wanted;
    whenFinished(this, DraftThumbnailProvider::instance().thumbnail(m_draft, wanted), [this](QFuture<QImage> made) {
        if (futureFailure(made).isEmpty())
            m_picture->showImage(made.result());
        else
            m_picture->showFailure();
    });
}
