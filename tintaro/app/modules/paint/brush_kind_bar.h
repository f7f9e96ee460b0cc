#pragma once

#include <scribbo.h>

#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QToolButton;

// The brush kinds to draw with, one button each, the chosen one in the current colour. It shows
// the state it is given and reports presses; the screen acts on them.
class BrushKindBar : public QWidget
{
    Q_OBJECT
public:
    explicit BrushKindBar(QWidget *parent = nullptr);

    // The icon glyph of kind, also worn by the tool bar's brush button.
    static char32_t glyphOf(scribbo::BrushKind kind);

    void showState(scribbo::BrushKind kind, QRgb color);
    QToolButton *button(scribbo::BrushKind kind) const { return m_buttons[std::size_t(kind)]; }

signals:
    void kindPressed(scribbo::BrushKind kind);

private:
    void retranslate();

    std::array<QToolButton *, scribbo::allBrushKinds.size()> m_buttons {};
    std::optional<std::pair<scribbo::BrushKind, QRgb>> m_shown;
};
