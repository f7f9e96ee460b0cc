#pragma once

#include <scribbo.h>

#include <QWidget>

#include <optional>
#include <utility>

class QToolButton;

// The paint screen's bottom bar: undo, redo, erase, fill, draw and colour, spaced evenly. It shows the
// controller's state and reports presses; the screen acts on them.
class PaintToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit PaintToolBar(QWidget *parent = nullptr);

    void showState(const scribbo::PainterController &controller);

signals:
    void undoPressed();
    void redoPressed();
    void erasePressed();
    void fillPressed();
    void drawPressed();
    void colorPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &name);
    void retranslate();

    QToolButton *m_undo;
    QToolButton *m_redo;
    QToolButton *m_erase;
    QToolButton *m_fill;
    QToolButton *m_draw;
    QToolButton *m_color;
    std::optional<std::pair<scribbo::FreeStyleMode, QRgb>> m_shown;
};
