/*
 * Styles a centred label and fills it by calling the stored function, which first runs inside the
 * constructor, so whatever that function reads must already be constructed by then.
 */
#include "app/modules/grids/hint_line.h"

#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

HintLine::HintLine(std::function<QString()> text, QWidget *parent)
    : QLabel(parent)
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("hintLine"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(32, 32, 32, 32);
    // The theme's secondary text, readable on the page in either theme.
    setForegroundRole(QPalette::PlaceholderText);
    QFont larger = font();
    larger.setPixelSize(16);
    setFont(larger);
    whenLanguageChanges(this, [this] { refresh(); });
    refresh();
}

void HintLine::refresh()
{
    setText(m_text());
}
