/*
 * Picks a tooltip by the language in force at the call, so callers must ask again after a language
 * change.
 */
#include "app/modules/widgets/button_tips.h"

#include "framework/core/translations.h"

namespace ButtonTips {
QString text(Button button)
{
    const bool vietnamese = currentLanguage() == QLatin1String("vi");
    switch (button) {
    case Button::back:
        return vietnamese ? QStringLiteral("Quay lại (Esc)") : QStringLiteral("Back (Esc)");
    case Button::search:
        return vietnamese ? QStringLiteral("Tìm kiếm (Ctrl+F)") : QStringLiteral("Search (Ctrl+F)");
    case Button::menu:
        return vietnamese ? QStringLiteral("Tùy chọn khác") : QStringLiteral("More options");
    case Button::close:
        // This word comes from the translation table, unlike the others; only the shortcut is
        // added here.
        return translate(QStringLiteral("close")) + QStringLiteral(" (Esc)");
    }
    return {};
}
} // namespace ButtonTips
