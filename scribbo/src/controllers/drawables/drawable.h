#pragma once

#include <QSizeF>

#include <memory>

class QPainter;

namespace scribbo {

// Something the canvas shows. Drawables never change once built and are shared between the
// controller's value, recorded actions and painters; they are compared by identity only.
class Drawable
{
public:
    explicit Drawable(bool hidden = false) : m_hidden(hidden) { }
    virtual ~Drawable() = default;
    Drawable(const Drawable &) = delete;
    Drawable &operator=(const Drawable &) = delete;

    bool hidden() const { return m_hidden; }

    // Draws onto canvas; size is the painted area in logical pixels.
    virtual void draw(QPainter &canvas, const QSizeF &size) const = 0;

private:
    const bool m_hidden;
};

using DrawablePtr = std::shared_ptr<const Drawable>;

} // namespace scribbo
