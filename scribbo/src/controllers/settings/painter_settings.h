/*
 * Bundles the five groups of settings into one record that offers no setters. A change goes
 * through copyWith, which takes a Changes object filled by chained calls and returns a new record,
 * leaving the old one as it was for whoever still holds it.
 */
#pragma once

#include "free_style_settings.h"
#include "object_settings.h"
#include "scale_settings.h"
#include "shape_settings.h"
#include "text_settings.h"

namespace scribbo {

// All settings of one painting. Immutable; compared by identity where values are compared.
class PainterSettings
{
public:
    // The members copyWith changes; those not set keep their current value.
    class Changes
    {
    public:
        // Replaces the whole group. To alter a single member, such as the colour, copy the current
        // group with that change first and pass the result here.
        Changes &withFreeStyle(FreeStyleSettings freeStyle) { m_freeStyle = std::move(freeStyle); return *this; }
        Changes &withObject(ObjectSettings object) { m_object = std::move(object); return *this; }
        Changes &withText(TextSettings text) { m_text = std::move(text); return *this; }
        Changes &withShape(ShapeSettings shape) { m_shape = std::move(shape); return *this; }
        Changes &withScale(ScaleSettings scale) { m_scale = std::move(scale); return *this; }

    private:
        friend class PainterSettings;
        // An empty optional means the group was not given, so going back to defaults takes an
        // explicitly passed default group.
        std::optional<FreeStyleSettings> m_freeStyle;
        std::optional<ObjectSettings> m_object;
        std::optional<TextSettings> m_text;
        std::optional<ShapeSettings> m_shape;
        std::optional<ScaleSettings> m_scale;
    };

    PainterSettings() = default;
    PainterSettings(FreeStyleSettings freeStyle, ObjectSettings object, TextSettings text,
                    ShapeSettings shape, ScaleSettings scale)
        : m_freeStyle(std::move(freeStyle)), m_object(std::move(object)), m_text(std::move(text)),
          m_shape(std::move(shape)), m_scale(std::move(scale))
    {
    }

    const FreeStyleSettings &freeStyle() const { return m_freeStyle; }
    const ObjectSettings &object() const { return m_object; }
    const TextSettings &text() const { return m_text; }
    const ShapeSettings &shape() const { return m_shape; }
    const ScaleSettings &scale() const { return m_scale; }

    PainterSettings copyWith(const Changes &changes) const
    {
        // The arguments follow the constructor's order. With only withText called, the new record
        // gets that text group and copies of the other four.
        return { changes.m_freeStyle.value_or(m_freeStyle), changes.m_object.value_or(m_object),
                 changes.m_text.value_or(m_text), changes.m_shape.value_or(m_shape),
                 changes.m_scale.value_or(m_scale) };
    }

private:
    FreeStyleSettings m_freeStyle;
    ObjectSettings m_object;
    TextSettings m_text;
    ShapeSettings m_shape;
    ScaleSettings m_scale;
};

} // namespace scribbo
