#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

// Shows a picture fitted to the view; the wheel zooms it about the pointer up to a maximum scale,
// and a drag pans the zoomed picture. It never shrinks below the fitted size.
class PictureZoomView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureZoomView(const QImage &image, qreal maximumScale, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    qreal scale() const { return m_scale; }
    // Where the picture is drawn now, in view coordinates.
    QRectF pictureRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF fittedRect() const;
    void zoomAbout(qreal factor, const QPointF &focus);
    void keepInside();

    QImage m_image;
    qreal m_maximumScale;
    qreal m_scale = 1;
    QPointF m_offset;
    std::optional<QPointF> m_dragFrom;
};
