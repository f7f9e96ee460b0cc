#pragma once

#include <QPushButton>

// A rounded button of one colour with white text of size 14, as the dialogs' choices are.
class FilledButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FilledButton(const QColor &background, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
};
