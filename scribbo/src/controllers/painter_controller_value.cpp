/*
 * Builds, copies, compares and hashes the values that hold a painting's state. Settings sit behind
 * a shared pointer, so a copy that leaves them alone shares the same object, and comparison and
 * hashing go by that pointer's address. Two placeholder drawables let copyWith tell an argument
 * that was not given from an explicit nullptr, which would otherwise look alike.
 */
#include "painter_controller_value.h"

#include "unimplemented_error.h"

namespace scribbo {

namespace {

class NoBackgroundPassedBackgroundDrawable : public BackgroundDrawable
{
public:
    void draw(QPainter &, const QSizeF &) const override
    {
        throw UnimplementedError(
                "This background drawable is only to hold the default value in the "
                "PainterControllerValue copyWith method, and must not be used otherwise.");
    }
};

class NoObjectPassedBackgroundDrawable : public ObjectDrawable
{
public:
    NoObjectPassedBackgroundDrawable() : ObjectDrawable({ QPointF(0, 0), 1.0, 0.0 }, {}, {}, false) { }

    void drawObject(QPainter &, const QSizeF &) const override
    {
        throw UnimplementedError(
                "This object drawable is only to hold the default value in the "
                "PainterControllerValue copyWith method, and must not be used otherwise.");
    }
};

} // namespace

// The function-local static yields the same pointer on every call, which copyWith relies on: it
// recognises the placeholder by address, not by type. Being built on first use, it is also ready
// whenever a Changes is constructed.
const BackgroundDrawablePtr &PainterControllerValue::backgroundNotGiven()
{
    static const BackgroundDrawablePtr placeholder = std::make_shared<NoBackgroundPassedBackgroundDrawable>();
    return placeholder;
}

const ObjectDrawablePtr &PainterControllerValue::objectNotGiven()
{
    static const ObjectDrawablePtr placeholder = std::make_shared<NoObjectPassedBackgroundDrawable>();
    return placeholder;
}

PainterControllerValue::PainterControllerValue(PainterSettings settings, DrawableList drawables,
                                               BackgroundDrawablePtr background,
                                               ObjectDrawablePtr selectedObjectDrawable)
    : PainterControllerValue(std::make_shared<const PainterSettings>(std::move(settings)),
                             std::move(drawables), std::move(background), std::move(selectedObjectDrawable))
{
}

PainterControllerValue::PainterControllerValue(std::shared_ptr<const PainterSettings> settings,
                                               DrawableList drawables, BackgroundDrawablePtr background,
                                               ObjectDrawablePtr selectedObjectDrawable)
    : m_settings(std::move(settings)),
      m_drawables(std::move(drawables)),
      m_background(std::move(background)),
      m_selectedObjectDrawable(std::move(selectedObjectDrawable))
{
}

// Settings given here go into a new object even if their contents match the old ones, so the
// result compares unequal to this value. A null background differs from the placeholder and so is
// taken over, which removes the background.
PainterControllerValue PainterControllerValue::copyWith(const Changes &changes) const
{
    return PainterControllerValue(
            changes.m_settings ? std::make_shared<const PainterSettings>(*changes.m_settings) : m_settings,
            changes.m_drawables.value_or(m_drawables),
            changes.m_background == backgroundNotGiven() ? m_background : changes.m_background,
            changes.m_selectedObjectDrawable == objectNotGiven() ? m_selectedObjectDrawable
                                                                 : changes.m_selectedObjectDrawable);
}

bool PainterControllerValue::operator==(const PainterControllerValue &other) const
{
    // The pointer comparisons come first, so the lists are compared only once the other three
    // members match.
    return m_settings == other.m_settings && m_background == other.m_background
            && m_selectedObjectDrawable == other.m_selectedObjectDrawable && m_drawables == other.m_drawables;
}

size_t qHash(const PainterControllerValue &value, size_t seed)
{
    // Hashes the same four members that equality compares, so equal values hash alike; the list's
    // hash serves as seed for the three addresses.
    return qHashMulti(qHash(value.m_drawables, seed), value.m_background.get(), value.m_settings.get(),
                      value.m_selectedObjectDrawable.get());
}

} // namespace scribbo
