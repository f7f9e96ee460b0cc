#pragma once

#include <QRgb>
#include <QWidget>

#include <optional>

class PaletteSelector;
class QBoxLayout;
class QScrollArea;
class QToolButton;
class SwatchGrid;

namespace scribbo {
class PainterController;
}

// The paint screen's colours at hand: the chosen named palette, the recent colours and the user's
// own ("my colours"), with buttons to keep the current colour among them and to open the colour
// picker for any other. A click on a swatch makes its colour the painting colour (the one before
// becomes the second colour) and the most recent one; an eraser or the colour-taking tool gives
// way to the brush, while filling stays filling. The swatches of the controller's colour wear a
// ring. One of my colours is removed from its context menu.
//
// As a column it stands beside the canvas, its swatches in a scrolling grid of four columns under
// captions; as a row it lies under the canvas with its swatches in one scrolling line.
class PalettePanel : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { column, row };
    // The grid's sections: the named palette, the recent colours, my colours.
    enum Section { named, recent, mine };

    explicit PalettePanel(scribbo::PainterController &controller, QWidget *parent = nullptr);

    void setShape(Shape shape);
    Shape shape() const { return m_shape; }
    SwatchGrid *grid() const { return m_grid; }

signals:
    void moreColorsPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showIcons();
    void pick(QRgb color);
    void fitScrollToGrid();
    void showCurrentColor();
    void showPalette(int index);
    void showRecentColors();
    void showMyColors();
    void openMenu(int section, QRgb color, QPoint at);
    void retranslate();

    scribbo::PainterController &m_controller;
    Shape m_shape = Shape::column;
    QBoxLayout *m_layout;
    PaletteSelector *m_selector;
    QScrollArea *m_scroll;
    SwatchGrid *m_grid;
    QToolButton *m_add;
    QToolButton *m_more;
    // The colour ringed last: the controller's value changes at every pointer move of a stroke.
    std::optional<QRgb> m_shownColor;
};
