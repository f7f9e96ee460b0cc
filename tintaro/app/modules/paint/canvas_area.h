#pragma once

#include <QWidget>

// The area the painting lives in: a white box of the background picture's proportions, centred
// and as large as fits, holding the canvas. The area paints nothing itself, so a capture of it is
// transparent around the box.
class CanvasArea : public QWidget
{
    Q_OBJECT
public:
    // The box takes the proportions of pictureSize and owns canvas.
    CanvasArea(QSize pictureSize, QWidget *canvas, QWidget *parent = nullptr);

    // The box that holds the canvas: exactly the canvas's area.
    QWidget *box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_pictureSize;
    QWidget *m_box;
};
