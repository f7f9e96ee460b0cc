/*
 * Picks a tool's tooltip in Vietnamese when that is the current language, and otherwise in
 * English, also when no locale is set. The locale is read at every call and nothing is kept, so a
 * caller has to ask again after a language change.
 */
#include "app/modules/widgets/paint_tool_tips.h"

#include "framework/translations.h"

namespace PaintToolTips {
QString text(Tool tool)
{
    const std::optional<Locale> locale = Translations::instance().currentLocale();
    const bool vietnamese = locale && locale->languageCode == QLatin1String("vi");
    switch (tool) {
    case Tool::back:
        // A shortcut goes last and in brackets, the form KeyboardButton::nameOf cuts off. The keys
        // themselves are bound in PaintWidget, so both places must change together.
        return vietnamese ? QStringLiteral("Quay lại (Esc)") : QStringLiteral("Back (Esc)");
    case Tool::render:
        return vietnamese ? QStringLiteral("Xem và lưu hình") : QStringLiteral("Render and save the picture");
    case Tool::saveDraft:
        return vietnamese ? QStringLiteral("Lưu bản nháp (Ctrl+S)") : QStringLiteral("Save as draft (Ctrl+S)");
    case Tool::undo:
        return vietnamese ? QStringLiteral("Hoàn tác (Ctrl+Z)") : QStringLiteral("Undo (Ctrl+Z)");
    case Tool::redo:
        return vietnamese ? QStringLiteral("Làm lại (Ctrl+Shift+Z)") : QStringLiteral("Redo (Ctrl+Shift+Z)");
    case Tool::erase:
        return vietnamese ? QStringLiteral("Tẩy") : QStringLiteral("Eraser");
    case Tool::fill:
        return vietnamese ? QStringLiteral("Đổ màu vào vùng (F)") : QStringLiteral("Fill an area (F)");
    case Tool::draw:
        return vietnamese ? QStringLiteral("Vẽ") : QStringLiteral("Draw");
    case Tool::color:
        // This text does come from the translation table, so it is not limited to the two
        // languages above.
        return translate(QStringLiteral("pickColor"));
    }
    return {};
}
} // namespace PaintToolTips
