#include "app/modules/draft_image/views/widgets/draft_card.h"

#include "framework/picture_view.h"

#include <QPainter>

namespace {
constexpr int padding = 6;
constexpr qreal radius = 12;
} // namespace

DraftCard::DraftCard(qint64 id, const QByteArray &png, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_picture(PictureView::fromBytes(png, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DraftCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DraftCard::resizeEvent(QResizeEvent *)
{
    m_picture->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
}
