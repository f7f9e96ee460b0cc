/*
 * Shows a book as a pressable card, with the cover as a child widget above and a divider and the
 * name painted below it. A left press and a release inside the card open the route given at
 * construction, passing the book's id and name. The cover, the divider and the name are placed by
 * separate methods from the same padding and name height, so a change to one must be matched in
 * the others.
 */
#include "app/modules/widgets/book_card.h"

#include "framework/icons.h"
#include "framework/navigator.h"
#include "framework/picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padding = 6;
constexpr qreal radius = 12;
constexpr int nameHeight = 32;
const QString defaultCover = QStringLiteral(":/assets/images/default_image.png");

// A book without a cover address shows the bundled default cover instead of an error mark.
PictureView *coverOf(const ColoringImage &book, QWidget *parent)
{
    if (book.imageUrl().isEmpty()) {
        auto *view = new PictureView(parent);
        view->showImage(QImage(defaultCover));
        return view;
    }
    PictureView *view = PictureView::fromNetwork(QUrl(book.imageUrl()), 24, parent);
    view->setErrorGlyph(Icons::alertCircleOutline);
    return view;
}
} // namespace

BookCard::BookCard(const ColoringImage &book, const QString &nextRoute, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
    , m_nextRoute(nextRoute)
    , m_cover(coverOf(book, this))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(book.name());
}

QString BookCard::shownName() const
{
    // Measured with the font and width that paintEvent uses, so the shortened name fits its row.
    // The tooltip keeps the full name.
    return QFontMetrics(nameFont()).elidedText(m_book.name(), Qt::ElideRight, nameRect().width());
}

QRect BookCard::nameRect() const
{
    return QRect(padding, height() - nameHeight, width() - 2 * padding, nameHeight);
}

QFont BookCard::nameFont() const
{
    QFont semiBold = font();
    semiBold.setWeight(QFont::DemiBold);
    return semiBold;
}

void BookCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The tap feedback: the card greys while it is held.
    painter.fillPath(card, m_pressed ? QColor::fromRgba(0xFFE0E0E0) : QColor(Qt::white));
    painter.setPen(QColor::fromRgba(0x14000000));
    painter.drawPath(card);

    // Without antialiasing the divider stays a sharp line one pixel high.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(0x1F000000));
    // In a card 200 high the name takes rows 168 to 199 and the divider row 167. The cover is 155
    // high from row 6, so it ends at row 160 and leaves a gap of 6 above the divider.
    const int dividerY = height() - nameHeight - 1;
    painter.drawLine(padding, dividerY, width() - padding - 1, dividerY);

    painter.setFont(nameFont());
    painter.setPen(QColor::fromRgba(0xDE000000));
    painter.drawText(nameRect(), Qt::AlignCenter, shownName());
}

void BookCard::resizeEvent(QResizeEvent *)
{
    m_cover->setGeometry(padding, padding, width() - 2 * padding, height() - nameHeight - 1 - 2 * padding);
}

void BookCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void BookCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only if the press began on this card.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Dragging off the card before letting go cancels the tap.
    if (rect().contains(event->position().toPoint()))
        Navigator::instance().toNamed(m_nextRoute, {{QStringLiteral("book_id"), m_book.id()}, {QStringLiteral("book_title"), m_book.name()}});
}
