#pragma once

#include <QList>
#include <QRgb>
#include <QString>

// The palettes the paint screen offers to switch between: basic, pastel, skin tones and nature.
// Each names itself by a stable id (stored as the user's choice) and by a translation key.
namespace NamedPalettes {

struct Palette
{
    QString id;
    QString nameKey;
    QList<QRgb> colors;
};

// Basic first: 24 hues around the colour circle, brown, white, greys and black.
const QList<Palette> &all();
// The position of the palette with id in all(), or -1.
qsizetype indexOf(const QString &id);

} // namespace NamedPalettes
