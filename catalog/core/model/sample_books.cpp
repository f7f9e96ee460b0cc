#include "sample_books.h"

#include "art/mandala_art.h"

namespace {

LocalizedName named(const char *english, const char *vietnamese)
{
    return {QString::fromUtf8(english), QString::fromUtf8(vietnamese)};
}

BookOutline pictureBook(const LocalizedName &name, const ArtDesignList &designs, bool hasCover = true)
{
    return {name, {}, designs, hasCover};
}

BookOutline shelf(const LocalizedName &name, const QList<BookOutline> &subBooks, bool hasCover = true)
{
    return {name, subBooks, {}, hasCover};
}

} // namespace

namespace SampleBooks {

QList<BookOutline> outlines()
{
    return {
        shelf(named("Mandalas", "Mandala"),
              {pictureBook(named("Simple mandalas", "Mandala đơn giản"), MandalaArt::simple()),
               pictureBook(named("Flower mandalas", "Mandala hoa"), MandalaArt::floral()),
               pictureBook(named("Star mandalas", "Mandala ngôi sao"), MandalaArt::starry())}),
    };
}

} // namespace SampleBooks
