/*
 * Draws a book's name and divider over a tappable card, with the cover as a child widget above
 * them. Painting and layout use the same padding and name height, so the parts stay aligned at any
 * size. A tap hands the book's id and name to the next route as its arguments.
 */
#include "app/modules/grids/book_card.h"

#include "framework/core/icons.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <QPainter>

namespace {
constexpr int padding = 6;
constexpr int nameHeight = 32;
const QString defaultCover = QStringLiteral(":/assets/images/default_image.png");

// A book without a cover address shows the bundled default cover instead of an error mark.
PictureView *coverOf(NetworkImageLoader &pictures, const ColoringImage &book, QWidget *parent)
{
    if (book.imageUrl().isEmpty()) {
        auto *view = new PictureView(parent);
        view->showImage(QImage(defaultCover));
        return view;
    }
    PictureView *view = PictureView::fromNetwork(pictures, QUrl(book.imageUrl()), 24, parent);
    view->setErrorGlyph(Icons::alertCircleOutline);
    return view;
}
} // namespace

BookCard::BookCard(NetworkImageLoader &pictures, const ColoringImage &book, const QString &nextRoute, QWidget *parent)
    : TapCard(parent)
    , m_book(book)
    , m_nextRoute(nextRoute)
    , m_cover(coverOf(pictures, book, this))
{
    // The tool tip holds the full name, which the card itself may cut short.
    setToolTip(book.name());
}

QString BookCard::shownName() const
{
    // Measured with the font that paintEvent() draws with; the lighter default font would misjudge
    // the width.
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

void BookCard::paintEvent(QPaintEvent *event)
{
    // The base paints first, so its card does not cover the divider and the name.
    TapCard::paintEvent(event);
    QPainter painter(this);
    // fromRgba() keeps the alpha byte, so this is a faint black; QColor's constructor from a QRgb
    // would make it opaque.
    painter.setPen(QColor::fromRgba(0x1F000000));
    const int dividerY = height() - nameHeight - 1;
    painter.drawLine(padding, dividerY, width() - padding - 1, dividerY);

    painter.setFont(nameFont());
    painter.setPen(QColor::fromRgba(0xDE000000));
    painter.drawText(nameRect(), Qt::AlignCenter, shownName());
}

void BookCard::resizeEvent(QResizeEvent *)
{
    // On a card 250 high the cover takes 205, from 6 to 210. Six free pixels follow, then the
    // divider at 217 and the name from 218.
    m_cover->setGeometry(padding, padding, width() - 2 * padding, height() - nameHeight - 1 - 2 * padding);
}

void BookCard::tapped()
{
    Frame::of(this).navigator().toNamed(m_nextRoute, {{QStringLiteral("book_id"), m_book.id()}, {QStringLiteral("book_title"), m_book.name()}});
}
