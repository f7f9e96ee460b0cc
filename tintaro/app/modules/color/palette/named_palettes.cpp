#include "app/modules/color/palette/named_palettes.h"

namespace NamedPalettes {

const QList<Palette> &all()
{
    // Six colours a row, as the palette shows them beside the canvas.
    static const QList<Palette> palettes{
            {QStringLiteral("basic"), QStringLiteral("paletteBasic"),
             // Every 15 degrees of hue, saturation and brightness tuned by eye so the yellows stay
             // bright and the greens and blues deep; then brown, white, greys and black.
             {0xFFE63232, 0xFFF25D2C, 0xFFFA9025, 0xFFFFB41F, 0xFFFFDB26, 0xFFEDED2F,
              0xFFA7CC39, 0xFF7EBD40, 0xFF54AD42, 0xFF3BA34C, 0xFF2C9E65, 0xFF209E7E,
              0xFF20B2B2, 0xFF1FA9CC, 0xFF2D96E0, 0xFF3876E0, 0xFF4E5ECC, 0xFF685AC7,
              0xFF744DB8, 0xFF8445AD, 0xFF9D49AD, 0xFFBF56B6, 0xFFE055AD, 0xFFE6497D,
              0xFF8D5B3A, 0xFFFFFFFF, 0xFFCFCFCF, 0xFF9E9E9E, 0xFF5C5C5C, 0xFF000000}},
            {QStringLiteral("pastel"), QStringLiteral("palettePastel"),
             {0xFFF7B6B6, 0xFFF7C6B6, 0xFFF7D6B6, 0xFFF7E7B6, 0xFFF7F7B6, 0xFFE7F7B6,
              0xFFD6F7B6, 0xFFC6F7B6, 0xFFB6F7B6, 0xFFB6F7C6, 0xFFB6F7D6, 0xFFB6F7E7,
              0xFFB6F7F7, 0xFFB6E7F7, 0xFFB6D6F7, 0xFFB6C6F7, 0xFFB6B6F7, 0xFFC6B6F7,
              0xFFD6B6F7, 0xFFE7B6F7, 0xFFF7B6F7, 0xFFF7B6E7, 0xFFF7B6D6, 0xFFF7B6C6,
              0xFFFFFFFF, 0xFFFFF8E7, 0xFFEFEBE9, 0xFFE6E6E6, 0xFFCFD8DC, 0xFFBDBDBD}},
            {QStringLiteral("skin_tones"), QStringLiteral("paletteSkinTones"),
             // Skin from the lightest to the deepest, then cheeks, lips, hair and eyes.
             {0xFFFFE7D6, 0xFFFDDCC4, 0xFFF8D0B0, 0xFFF3C4A0, 0xFFEDB98A, 0xFFE8AE7B,
              0xFFE0A370, 0xFFD69866, 0xFFC98B5B, 0xFFBC7E52, 0xFFAE7149, 0xFFA06540,
              0xFF915A38, 0xFF824F31, 0xFF73452B, 0xFF653C26, 0xFF4B2C1C, 0xFF341F14,
              0xFFF4A6A0, 0xFFD9736B, 0xFFE8C77A, 0xFFA0704A, 0xFF8D3B1F, 0xFF4A2F22,
              0xFF1E1A18, 0xFFB8B4B0, 0xFF5B8DB8, 0xFF6B8E4E, 0xFF8E7618, 0xFF6B4226}},
            {QStringLiteral("nature"), QStringLiteral("paletteNature"),
             // Leaves and grass; sky and water; sun and flowers; earth; snow, cloud, stone, night.
             {0xFFB5D334, 0xFF6DAA2C, 0xFF3E8E41, 0xFF1F5F2E, 0xFF7A8B3A, 0xFFA8D5BA,
              0xFFC8E7F0, 0xFF87CEEB, 0xFF1E88C8, 0xFF0D4F7A, 0xFF2A9D8F, 0xFF4A6FA5,
              0xFFFFD23F, 0xFFF4B400, 0xFFF57C3A, 0xFFD7263D, 0xFFE75480, 0xFFB39DDB,
              0xFFE6CFA0, 0xFFD8B65C, 0xFFB5651D, 0xFFA0724A, 0xFF7B5539, 0xFF5D4037,
              0xFFFFFFFF, 0xFFF2F4F7, 0xFF9E9E96, 0xFF5F6B73, 0xFF1B2631, 0xFF000000}},
    };
    return palettes;
}

qsizetype indexOf(const QString &id)
{
    const QList<Palette> &palettes = all();
    for (qsizetype index = 0; index < palettes.size(); ++index) {
        if (palettes.at(index).id == id)
            return index;
    }
    return -1;
}

} // namespace NamedPalettes
