#include "app/routes/app_pages.h"

#include "app/modules/home/bindings/home_binding.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/language/bindings/language_binding.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/setting/bindings/setting_binding.h"
#include "app/modules/setting/views/setting_view.h"
#include "app/modules/widgets/empty_view.h"

QList<RoutePage> AppPages::routes()
{
    return {
        routePage<HomeView, HomeBinding>(QStringLiteral("/home")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/book-detail")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/draft-image")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/newest-image")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/popular-image")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/coloring-book")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/coloring-book-detail")),
        routePage<EmptyView, EmptyBinding>(QStringLiteral("/search")),
        routePage<SettingView, SettingBinding>(QStringLiteral("/setting")),
        routePage<LanguageView, LanguageBinding>(QStringLiteral("/language")),
    };
}
