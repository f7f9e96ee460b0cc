/*
 * Supplies the painted background, the title and the content layout that dialogs build on. Derived
 * dialogs add their widgets to the body, and those built around a picture can compute their size
 * from the room available.
 */
#include "app/modules/widgets/dialog_card.h"

#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr qreal cornerRadius = 16;
}

DialogCard::DialogCard(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_body(new QVBoxLayout)
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(m_body, 1);
}

void DialogCard::setTitle(const QString &title)
{
    m_title->setText(title);
    // An empty title is hidden, so it takes no row and no spacing in the layout.
    m_title->setVisible(!title.isEmpty());
}

void DialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

QSize DialogCard::sizeAroundPicture(const QWidget *view, const QSize &shape, const QSize &room, const QSize &largest, int minimumWidth) const
{
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    // Everything but the picture: the vertical margins, the title, the spacing and the other rows.
    const int chromeHeight = layout()->sizeHint().height() - view->sizeHint().height();
    const QSize bounded = room.boundedTo(largest);
    const QSize pictureRoom = QSize(bounded.width() - sides, bounded.height() - chromeHeight).expandedTo(view->minimumSize());
    // With sides of 48, a chrome height of 120 and a room of 800 by 600 within largest, the
    // picture may take 752 by 480. A 4:3 shape becomes 640 by 480 and the card 688 by 600.
    const QSize picture = shape.scaled(pictureRoom, Qt::KeepAspectRatio).expandedTo(view->minimumSize());
    // The room has the last word, even over the minimum width and the view's minimum size.
    return QSize(std::max(picture.width() + sides, minimumWidth), picture.height() + chromeHeight).boundedTo(room);
}

void DialogCard::setDefaultButton(QPushButton *button)
{
    button->setDefault(true);
    // Focus given to the card passes on to the button.
    setFocusProxy(button);
}
