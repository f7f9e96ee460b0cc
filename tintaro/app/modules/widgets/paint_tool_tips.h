#pragma once

#include <QString>

// Tooltips of the paint screen's buttons, in the current language. They are desktop hints with no
// entry in the translation table, so they live here, with English as the fallback.
namespace PaintToolTips {
enum class Tool { back, render, saveDraft, undo, redo, erase, fill, draw, color };

QString text(Tool tool);
} // namespace PaintToolTips
