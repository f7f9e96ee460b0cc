/*
 * Builds the fixed two-level outline tree that CatalogGenerator::generate can number: shelves hold
 * picture books, and picture books hold the designs returned by the art functions. Position
 * matters as much as content, since ids are handed out in list order. Moving designs or books
 * gives existing picture ids to other drawings, while PictureStore names its kept files by id, so
 * such an edit also needs a new drawingRevision there.
 */
#include "sample_books.h"

#include "art/animal_art.h"
#include "art/flower_art.h"
#include "art/house_art.h"
#include "art/mandala_art.h"
#include "art/nature_art.h"
#include "art/sea_art.h"
#include "art/sky_art.h"
#include "art/sweet_art.h"
#include "art/vehicle_art.h"

namespace {

// Both literals are decoded as UTF-8, so this source must stay saved in that encoding or the
// Vietnamese names come out garbled.
LocalizedName named(const char *english, const char *vietnamese)
{
    return {QString::fromUtf8(english), QString::fromUtf8(vietnamese)};
}

// Leaves the sub-book list empty, as shelf leaves the designs empty, which keeps the rule that a
// book holds one or the other.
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

// The nine shelves become books 1 to 9 and their sub-books 10 to 32, so "Simple mandalas" is 10
// and "Ice cream" is 32. Even a shelf added at the end shifts every sub-book id by one, and with
// it the cover colors seeded from that id, though existing picture ids stay.
QList<BookOutline> outlines()
{
    // The false flags mark two books without a cover, the picture book "In the sky" and the whole
    // "Sweets" shelf; the generator still records a cover picture id for them.
    return {
        shelf(named("Mandalas", "Mandala"),
              {pictureBook(named("Simple mandalas", "Mandala đơn giản"), MandalaArt::simple()),
               pictureBook(named("Flower mandalas", "Mandala hoa"), MandalaArt::floral()),
               pictureBook(named("Star mandalas", "Mandala ngôi sao"), MandalaArt::starry())}),
        shelf(named("Flowers", "Hoa"),
              {pictureBook(named("Garden flowers", "Hoa trong vườn"), FlowerArt::garden()),
               pictureBook(named("Flower pots", "Chậu hoa"), FlowerArt::pots()),
               pictureBook(named("Bouquets", "Bó hoa"), FlowerArt::bouquets())}),
        shelf(named("Animals", "Động vật"),
              {pictureBook(named("Pets and farm", "Thú cưng và nông trại"), AnimalArt::pets()),
               pictureBook(named("Wild friends", "Bạn bè hoang dã"), AnimalArt::wildFriends()),
               pictureBook(named("Little creatures", "Những sinh vật nhỏ"), AnimalArt::littleCreatures())}),
        shelf(named("Under the sea", "Dưới đáy biển"),
              {pictureBook(named("Fish", "Cá"), SeaArt::fish()),
               pictureBook(named("Sea creatures", "Sinh vật biển"), SeaArt::seaCreatures())}),
        shelf(named("Houses", "Nhà cửa"),
              {pictureBook(named("Little houses", "Những ngôi nhà nhỏ"), HouseArt::littleHouses()),
               pictureBook(named("Castles and towers", "Lâu đài và tháp"), HouseArt::castlesAndTowers())}),
        shelf(named("Vehicles", "Xe cộ"),
              {pictureBook(named("On the road", "Trên đường"), VehicleArt::onTheRoad()),
               pictureBook(named("On the water", "Trên mặt nước"), VehicleArt::onTheWater()),
               pictureBook(named("In the sky", "Trên bầu trời"), VehicleArt::inTheSky(), false)}),
        shelf(named("Sky and space", "Bầu trời và vũ trụ"),
              {pictureBook(named("Stars and rainbows", "Sao và cầu vồng"), SkyArt::stars()),
               pictureBook(named("Space", "Vũ trụ"), SkyArt::space())}),
        shelf(named("Trees and nature", "Cây cối và thiên nhiên"),
              {pictureBook(named("Trees", "Cây"), NatureArt::trees()),
               pictureBook(named("Mushrooms", "Nấm"), NatureArt::mushrooms()),
               pictureBook(named("Landscapes", "Phong cảnh"), NatureArt::landscapes())}),
        shelf(named("Sweets", "Đồ ngọt"),
              {pictureBook(named("Cakes", "Bánh ngọt"), SweetArt::cakes()),
               pictureBook(named("Ice cream", "Kem"), SweetArt::iceCream())},
              false),
    };
}

} // namespace SampleBooks
