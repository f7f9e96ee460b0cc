#pragma once

#include <QList>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <optional>

class ColorSwatch;
class QLabel;

// Colour swatches in sections (a named palette, the recent colours, the user's own): as rows of a
// few columns with each section under its caption, or as one row with a divider between sections
// and no captions. Empty sections are left out. A click picks a swatch's colour.
//
// The grid is one stop of the Tab chain with a current swatch: Left and Right move it through the
// swatches in order, Up and Down to the nearest swatch of the row above or below, Home and End to
// the ends, and Enter, Return or Space pick it. Tabbed into, it starts on the swatch of the marked
// colour. The current swatch wears the focus ring while the keyboard moves the focus.
class SwatchGrid : public QWidget
{
    Q_OBJECT
public:
    // The room around each swatch in its cell, where the focus ring shows.
    static constexpr int ringRoom = 3;

    explicit SwatchGrid(int sections, QWidget *parent = nullptr);

    // The object name of the section's swatches.
    void setSectionName(int section, const QString &name);
    void setCaption(int section, const QString &caption);
    void setColors(int section, const QList<QRgb> &colors);
    QList<QRgb> colors(int section) const;
    // The sections in the order shown.
    void setOrder(const QList<int> &sections);
    // Rows of columns swatches under captions, or everything in one row for 0 columns; each swatch
    // in a square cell of pitch, with the room around it where the focus ring shows.
    void setColumns(int columns, int pitch);
    int columns() const { return m_columns; }
    int pitch() const { return m_pitch; }

    // Rings the swatches of color.
    void markColor(QRgb color);

    // Every swatch shown, in the order the keyboard moves through them.
    QList<ColorSwatch *> swatches() const;
    // The keyboard's swatch. It keeps its colour while its section changes: one of the recent
    // colours picked with the keyboard is followed to the front.
    ColorSwatch *currentSwatch() const;

signals:
    void picked(QRgb color);
    // A context menu asked for on a swatch, by the mouse or the keyboard, at global position at.
    void menuRequested(int section, QRgb color, QPoint at);
    // The keyboard moved to swatch; a surrounding scroll area brings it into view.
    void currentMoved(QWidget *swatch);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Section
    {
        QString name;
        QLabel *caption = nullptr;
        QList<ColorSwatch *> swatches;
    };

    ColorSwatch *makeSwatch(int section);
    void relayout();
    int sectionOf(const ColorSwatch *swatch) const;
    // The swatch the keyboard goes to from the current one: a row up (-1) or down (1).
    ColorSwatch *rowNeighbour(int direction) const;
    void moveTo(ColorSwatch *swatch);
    QRect ringRect(const ColorSwatch *swatch) const;

    QList<Section> m_sections;
    QList<int> m_order;
    int m_columns = 6;
    int m_pitch = 40;
    std::optional<QRgb> m_marked;
    // The keyboard's swatch; the first one when it is gone.
    QPointer<ColorSwatch> m_current;
    // Where the dividers of one row stand.
    QList<int> m_dividers;
};
