#pragma once

#include "background_drawable.h"

#include <QImage>

namespace scribbo {

// A decoded picture stretched over the whole painted area.
class ImageBackgroundDrawable : public BackgroundDrawable
{
public:
    explicit ImageBackgroundDrawable(QImage image, bool hidden = false);

    const QImage &image() const { return m_image; }

    void draw(QPainter &canvas, const QSizeF &size) const override;

private:
    const QImage m_image;
};

// A new background showing image.
std::shared_ptr<const ImageBackgroundDrawable> backgroundDrawable(const QImage &image);

} // namespace scribbo
