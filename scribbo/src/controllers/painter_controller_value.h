#pragma once

#include "drawables/background/background_drawable.h"
#include "drawables/drawable_list.h"
#include "drawables/object_drawable.h"
#include "settings/painter_settings.h"

namespace scribbo {

// The whole state of one painting. Immutable: every change builds a new value.
class PainterControllerValue
{
public:
    // What copyWith changes. A member not set keeps its current value; the background and the
    // selected object drawable can also be set to nullptr, which removes them.
    class Changes
    {
    public:
        Changes &withSettings(PainterSettings settings) { m_settings = std::move(settings); return *this; }
        Changes &withDrawables(DrawableList drawables) { m_drawables = std::move(drawables); return *this; }
        Changes &withBackground(BackgroundDrawablePtr background) { m_background = std::move(background); return *this; }
        Changes &withSelectedObjectDrawable(ObjectDrawablePtr drawable)
        {
            m_selectedObjectDrawable = std::move(drawable);
            return *this;
        }

    private:
        friend class PainterControllerValue;
        std::optional<PainterSettings> m_settings;
        std::optional<DrawableList> m_drawables;
        BackgroundDrawablePtr m_background = backgroundNotGiven();
        ObjectDrawablePtr m_selectedObjectDrawable = objectNotGiven();
    };

    explicit PainterControllerValue(PainterSettings settings, DrawableList drawables = {},
                                    BackgroundDrawablePtr background = nullptr,
                                    ObjectDrawablePtr selectedObjectDrawable = nullptr);

    const PainterSettings &settings() const { return *m_settings; }
    // Copies share storage, so reading the list costs the same however long it is.
    const DrawableList &drawables() const { return m_drawables; }
    const BackgroundDrawablePtr &background() const { return m_background; }
    const ObjectDrawablePtr &selectedObjectDrawable() const { return m_selectedObjectDrawable; }

    PainterControllerValue copyWith(const Changes &changes) const;

    // Equal when the drawables are the same objects in the same order and background, settings
    // and selected object drawable are the same objects.
    bool operator==(const PainterControllerValue &other) const;

    // Placeholders that stand for an argument of copyWith that was not given; drawing either
    // fails, since they never belong in a value.
    static const BackgroundDrawablePtr &backgroundNotGiven();
    static const ObjectDrawablePtr &objectNotGiven();

private:
    PainterControllerValue(std::shared_ptr<const PainterSettings> settings, DrawableList drawables,
                           BackgroundDrawablePtr background, ObjectDrawablePtr selectedObjectDrawable);

    std::shared_ptr<const PainterSettings> m_settings;
    DrawableList m_drawables;
    BackgroundDrawablePtr m_background;
    ObjectDrawablePtr m_selectedObjectDrawable;

    friend size_t qHash(const PainterControllerValue &value, size_t seed);
};

size_t qHash(const PainterControllerValue &value, size_t seed = 0);

} // namespace scribbo
