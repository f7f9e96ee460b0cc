#pragma once

#include <QObject>

#include <optional>

class PalettePanel;
class QBoxLayout;
class QWidget;

// Where the palette stands on the paint screen, following the screen's width as the window is
// resized: from wideFrom on, a column at the right of the canvas; narrower, a row under it, above
// the tool bar, which notices keep clear of like the tool bar.
class PalettePlacement : public QObject
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 900;

    // body lays out the canvas (its first item) and the panel; screen's width decides.
    PalettePlacement(QWidget *screen, QBoxLayout *body, PalettePanel *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_screen;
    QBoxLayout *m_body;
    PalettePanel *m_panel;
    std::optional<bool> m_wide;
};
