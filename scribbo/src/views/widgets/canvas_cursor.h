#pragma once

#include <QPixmap>

#include <optional>

class QWidget;

namespace scribbo {

// The hand shown while the picture can be moved (open) or is being moved (closed).
enum class PanHand { none, open, closed };

// The pointer over the canvas: a hand while panning, otherwise a ring as wide as the stroke the
// brush would paint, otherwise the default arrow. Only rebuilds the cursor when what it shows
// changes, so it can be told at every change of the painting.
class CanvasCursor
{
public:
    explicit CanvasCursor(QWidget *target);

    // diameter in view pixels; none for the default arrow.
    void showBrush(std::optional<qreal> diameter);
    void showHand(PanHand hand);

    // Below this diameter (view pixels) a ring would vanish under the pointer, so a cross-hair
    // shows instead.
    static constexpr qreal smallestRing = 5;
    // A ring of diameter (view pixels) drawn dark with a light outline, or the cross-hair, centred
    // on an odd number of device pixels.
    static QPixmap brushImage(qreal diameter, qreal devicePixelRatio);

private:
    void apply();

    // What the target wears: a hand, or else the brush's ring radius in device pixels (0 for the
    // cross-hair, -1 for the arrow).
    struct Look
    {
        PanHand hand = PanHand::none;
        int brush = -1;
        qreal ratio = 1;
        bool operator==(const Look &) const = default;
    };

    QWidget *const m_target;
    std::optional<qreal> m_brush;
    PanHand m_hand = PanHand::none;
    std::optional<Look> m_shown;
};

} // namespace scribbo
