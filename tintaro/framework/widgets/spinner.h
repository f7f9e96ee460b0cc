#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning activity indicator; it turns only while it is visible.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(int diameter = 24, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QTimer *m_turn;
    int m_angle = 0;
};
