#pragma once

#include <scribbo.h>

#include <QWidget>

#include <optional>

class QToolButton;

// The paint screen's bottom bar: undo, redo, erase, fill, draw (wearing the brush kind's icon),
// the eyedropper, stay-inside-the-lines and colour, spaced evenly. It shows the controller's state
// and reports presses; the screen acts on them.
class PaintToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit PaintToolBar(QWidget *parent = nullptr);

    void showState(const scribbo::PainterController &controller);
    // A column of tools at the canvas's side rather than a row under it.
    void setVertical(bool vertical);
    bool isVertical() const { return m_vertical; }

signals:
    void undoPressed();
    void redoPressed();
    void erasePressed();
    void fillPressed();
    void drawPressed();
    void colorPressed();
    void pickPressed();
    void insideLinesToggled(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *addButton(const QString &name);
    void arrangeButtons();
    void retranslate();

    QToolButton *m_undo;
    QToolButton *m_redo;
    QToolButton *m_erase;
    QToolButton *m_fill;
    QToolButton *m_draw;
    QToolButton *m_pick;
    QToolButton *m_insideLines;
    QToolButton *m_color;
    struct Shown
    {
        scribbo::FreeStyleMode mode;
        QRgb color;
        scribbo::BrushKind brush;
        bool insideLines;
        bool operator==(const Shown &other) const = default;
    };
    std::optional<Shown> m_shown;
    bool m_vertical = false;
};
