#pragma once

#include <QString>

// Tooltips of the icon buttons outside the paint screen, in the current language. Like the paint
// screen's, they are desktop hints with no entry in the translation table, with English as the
// fallback. An icon button's accessible name is its tooltip without the shortcut.
namespace ButtonTips {
enum class Button { back, search, menu, close };

QString text(Button button);
} // namespace ButtonTips
