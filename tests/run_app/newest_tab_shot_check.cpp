// Tells from a screenshot of the main window whether the newest tab shows loaded pictures:
//   newest_tab_shot_check SCREENSHOT
// Exit status 0 when it does, 1 when it does not, 2 when the file cannot be read.
//
// Loaded pictures are black line art on white cards. The grid area below the tab strip is cut into
// tiles about a card's size; a tile shows line art when enough of its pixels are dark. An empty
// grid, loading placeholders and error marks (light grey glyphs) leave the tiles light, and every
// catalogue picture is drawn differently, so the tiles that show line art must also differ.
#include <QImage>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int columns = 4;
constexpr int rows = 5;
// The app bar and tab strip take about the top eighth of the window.
constexpr double gridTop = 0.15;
constexpr double inkedShare = 0.01;
constexpr int inkedTilesNeeded = 8;
constexpr int distinctTilesNeeded = 3;

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 96;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: newest_tab_shot_check SCREENSHOT\n", stderr);
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }

    const int top = int(shot.height() * gridTop);
    const int tileWidth = shot.width() / columns;
    const int tileHeight = (shot.height() - top) / rows;
    QList<int> inked;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int ink = 0;
            for (int y = top + row * tileHeight; y < top + (row + 1) * tileHeight; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
                for (int x = column * tileWidth; x < (column + 1) * tileWidth; ++x)
                    ink += isInk(line[x]) ? 1 : 0;
            }
            if (ink >= inkedShare * tileWidth * tileHeight)
                inked.append(ink);
        }
    }
    // Tiles whose ink differs by less than a twentieth count as the same drawing.
    std::sort(inked.begin(), inked.end());
    int distinct = 0;
    for (qsizetype index = 0; index < inked.size(); ++index) {
        if (index == 0 || inked.at(index) > inked.at(index - 1) * 1.05)
            ++distinct;
    }
    const bool loaded = inked.size() >= inkedTilesNeeded && distinct >= distinctTilesNeeded;
    std::printf("%s: %lld of %d tiles show line art, %d different; %s\n", argv[1], qlonglong(inked.size()), columns * rows, distinct,
                loaded ? "the newest tab shows loaded pictures" : "no loaded pictures on the newest tab");
    return loaded ? 0 : 1;
}
