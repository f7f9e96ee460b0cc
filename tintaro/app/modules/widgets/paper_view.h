#pragma once

#include <QImage>
#include <QWidget>

class Spinner;

// A picture on white paper of a fixed shape, fitted to the widget, with a spinner over it while
// the picture is still to come or being made anew: the previews of the dialogs built around a
// picture.
class PaperView : public QWidget
{
    Q_OBJECT
public:
    PaperView(const QSize &shape, QWidget *parent = nullptr);

    QSize sizeHint() const override { return minimumSize(); }

    void show(const QImage &picture, bool busy);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_shape;
    QImage m_picture;
    Spinner *m_spinner;
};
