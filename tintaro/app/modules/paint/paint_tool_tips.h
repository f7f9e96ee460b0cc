#pragma once

#include <scribbo.h>

#include <QString>

// Tooltips of the paint screen's buttons, in the current language, from the translation table.
namespace PaintToolTips {
enum class Tool { back, render, saveDraft, undo, redo, erase, fill, draw, color, pick, insideLines };

QString text(Tool tool);
QString text(scribbo::BrushKind kind);
} // namespace PaintToolTips
