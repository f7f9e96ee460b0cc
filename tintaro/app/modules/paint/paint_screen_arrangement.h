#pragma once

#include <QObject>

#include <optional>

class BrushPanel;
class NoticeQueue;
class PalettePanel;
class PaintToolBar;
class QBoxLayout;
class QVBoxLayout;
class QWidget;

// Where the paint screen's tools stand, following the screen's width as the window is resized.
// From wideFrom on, as in desktop paint programs: the tool bar is a column at the left of the
// canvas, and the brush panel above the palette a column at its right, so the picture has the
// window's height. Narrower: under the canvas the brush panel, the palette as a row and the tool
// bar, which notices keep clear of.
class PaintScreenArrangement : public QObject
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 900;

    struct Parts
    {
        QWidget *screen;
        // The screen under its app bar: the canvas and the tools.
        QWidget *body;
        // The screen's column, which ends with the tool bar while narrow.
        QVBoxLayout *screenColumn;
        // The row of the screen's body: the canvas column, with the tool columns beside it while wide.
        QBoxLayout *bodyRow;
        // The canvas, with the brush panel and the palette under it while narrow.
        QVBoxLayout *canvasColumn;
        PaintToolBar *toolBar;
        BrushPanel *brushPanel;
        PalettePanel *palette;
    };

    // The notices of notices keep clear of the tools while those lie along the window's bottom edge.
    PaintScreenArrangement(NoticeQueue &notices, const Parts &parts);

    bool isWide() const { return m_wide.value_or(false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    NoticeQueue &m_notices;
    Parts m_parts;
    QVBoxLayout *m_sideColumn;
    std::optional<bool> m_wide;
};
