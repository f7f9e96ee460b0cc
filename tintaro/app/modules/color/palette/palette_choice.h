#pragma once

#include <QFuture>
#include <QString>

// The named palette the user chose last, kept in the preferences under "palette" as its id. None
// stored means basic; an id no palette has is answered with basic and a log line.
namespace PaletteChoice {

// A position in NamedPalettes::all().
qsizetype load();
QFuture<bool> store(qsizetype index);

} // namespace PaletteChoice
