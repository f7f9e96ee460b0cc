#pragma once

#include <QWidget>

// A white rounded card that greys while it is held and reports a tap: a press and a release of
// the left button inside it.
class TapCard : public QWidget
{
    Q_OBJECT
public:
    explicit TapCard(QWidget *parent = nullptr);

    // Whether the card is held down (and drawn so).
    bool isPressed() const { return m_pressed; }
    // Does what a tap does, for the keyboard of the grid holding the card.
    void activate() { tapped(); }

protected:
    virtual void tapped() = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
