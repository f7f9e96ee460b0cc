#include "app/modules/draft_image/views/widgets/draft_grid.h"

#include "app/helper/draft_picture_text.h"
#include "app/helper/image_helper.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int spacing = 10;
constexpr int margin = 12;
constexpr int longPressMs = 500;
// A press that moves further than this is a drag, not a tap.
constexpr int tapSlop = 10;
} // namespace

DraftGrid::DraftGrid(QWidget *parent)
    : QWidget(parent)
    , m_hold(new QTimer(this))
{
    m_hold->setSingleShot(true);
    m_hold->setInterval(longPressMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (DraftCard *card = m_pressed) {
            m_pressed = nullptr;
            emit longPressed(card->id());
        }
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QByteArray DraftGrid::pictureBytes(const DraftImage &draft)
{
    try {
        return DraftPictureText::decode(draft.image.value_or(QString()));
    } catch (const ImageBinaryError &) {
        return {};
    }
}

void DraftGrid::showDrafts(const QList<DraftImage> &drafts)
{
    m_pressed = nullptr;
    m_hold->stop();
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const DraftImage &draft : drafts) {
        auto *card = new DraftCard(draft.id, pictureBytes(draft), this);
        card->show();
        m_cards.append(card);
    }
    updateGeometry();
    placeCards();
}

int DraftGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    return cellRect(int(m_cards.size()) - 1, width).bottom() + 1 + margin;
}

QSize DraftGrid::sizeHint() const
{
    return {400, heightForWidth(400)};
}

QRect DraftGrid::cellRect(int index, int width) const
{
    const double cellWidth = double(width - 2 * margin - (columns - 1) * spacing) / columns;
    const double cellHeight = cellWidth / cellAspectRatio;
    const int row = index / columns;
    const int column = index % columns;
    const int left = margin + int(column * (cellWidth + spacing));
    const int top = margin + int(row * (cellHeight + spacing));
    return {left, top, int(cellWidth), int(cellHeight)};
}

void DraftGrid::placeCards()
{
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setGeometry(cellRect(i, width()));
}

void DraftGrid::resizeEvent(QResizeEvent *)
{
    placeCards();
}

DraftCard *DraftGrid::cardAt(const QPoint &position) const
{
    for (DraftCard *card : m_cards) {
        if (card->geometry().contains(position))
            return card;
    }
    return nullptr;
}

void DraftGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position().toPoint();
    DraftCard *card = cardAt(m_pressPosition);
    if (event->button() == Qt::RightButton) {
        if (card)
            emit longPressed(card->id());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = card;
    if (card)
        m_hold->start();
}

void DraftGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->position().toPoint() - m_pressPosition).manhattanLength() > tapSlop) {
        m_pressed = nullptr;
        m_hold->stop();
    }
}

void DraftGrid::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold->stop();
    DraftCard *card = m_pressed;
    m_pressed = nullptr;
    if (card && event->button() == Qt::LeftButton && cardAt(event->position().toPoint()) == card)
        emit tapped(card->id());
}
