/*
 * Counts live instances so that the first saves and clears Qt's two application-wide compression
 * attributes and the last restores them.
 */
#include "uncompressed_input.h"

#include <QCoreApplication>

namespace scribbo {

namespace {
int s_instances = 0;
bool s_compressedMoves = false;
bool s_compressedTablet = false;
} // namespace

UncompressedInput::UncompressedInput()
{
    // A second instance finds the count at 1 and returns; saving again would record the cleared
    // values as the originals.
    if (s_instances++ > 0)
        return;
    s_compressedMoves = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    s_compressedTablet = QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

UncompressedInput::~UncompressedInput()
{
    // Destroying one of two leaves 1, so compression stays off for the other.
    if (--s_instances > 0)
        return;
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, s_compressedMoves);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, s_compressedTablet);
}

} // namespace scribbo
