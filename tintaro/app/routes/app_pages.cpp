/*
 * Builds the application's route table by pairing each path with a view type and a binding type
 * through the routePage template. The pairing is made at compile time, so the headers of both
 * types have to be included here. A new screen therefore needs its two includes and one entry in
 * the list.
 */
#include "app/routes/app_pages.h"

#include "app/modules/book_detail/bindings/book_detail_binding.h"
#include "app/modules/book_detail/views/book_detail_view.h"
#include "app/modules/coloring_book/bindings/coloring_book_binding.h"
#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/coloring_book_detail/bindings/coloring_book_detail_binding.h"
#include "app/modules/coloring_book_detail/views/coloring_book_detail_view.h"
#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/home/bindings/home_binding.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/language/bindings/language_binding.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/newest_image/bindings/newest_image_binding.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/popular_image/bindings/popular_image_binding.h"
#include "app/modules/popular_image/views/popular_image_view.h"
#include "app/modules/search/bindings/search_binding.h"
#include "app/modules/search/views/search_view.h"
#include "app/modules/setting/bindings/setting_binding.h"
#include "app/modules/setting/views/setting_view.h"

// Returns a newly built list by value on each call, so a caller may keep or change its copy
// without affecting others.
QList<RoutePage> AppPages::routes()
{
    // The paths are all different. One is the beginning of another, /coloring-book and
    // /coloring-book-detail, so a path has to be matched as a whole and not by its beginning.
    return {
        routePage<HomeView, HomeBinding>(QStringLiteral("/home")),
        routePage<BookDetailView, BookDetailBinding>(QStringLiteral("/book-detail")),
        routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
        routePage<NewestImageView, NewestImageBinding>(QStringLiteral("/newest-image")),
        routePage<PopularImageView, PopularImageBinding>(QStringLiteral("/popular-image")),
        routePage<ColoringBookView, ColoringBookBinding>(QStringLiteral("/coloring-book")),
        routePage<ColoringBookDetailView, ColoringBookDetailBinding>(QStringLiteral("/coloring-book-detail")),
        routePage<SearchView, SearchBinding>(QStringLiteral("/search")),
        routePage<SettingView, SettingBinding>(QStringLiteral("/setting")),
        routePage<LanguageView, LanguageBinding>(QStringLiteral("/language")),
    };
}
