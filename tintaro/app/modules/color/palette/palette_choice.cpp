/*
 * Turns the stored palette id into a position in NamedPalettes::all() and back, so reordering the
 * palettes keeps the user's choice.
 */
#include "app/modules/color/palette/palette_choice.h"

#include "app/modules/color/palette/named_palettes.h"
#include "app/preferences/shared_preference.h"
#include "framework/core/log.h"

namespace {
const QString key = QStringLiteral("palette");
}

namespace PaletteChoice {

qsizetype load()
{
    const QString stored = SharedPreference::getString(key);
    if (stored.isEmpty())
        return 0;
    const qsizetype index = NamedPalettes::indexOf(stored);
    if (index < 0) {
        Log::error(nullptr, QStringLiteral("PaletteChoice.load - ignored: ") + Log::excerpt(stored, 40));
        return 0;
    }
    return index;
}

// index must be a position in all(); at() has no answer for -1.
QFuture<bool> store(qsizetype index)
{
    return SharedPreference::setString(key, NamedPalettes::all().at(index).id);
}

} // namespace PaletteChoice
