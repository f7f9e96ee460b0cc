/*
 * Names the glyphs and declares the ways to draw them: a font for code that paints text itself, a
 * pixmap for one size and density, and an icon made of such pixmaps. A glyph is a plain code
 * point, so a constant from here goes straight to pixmap() or icon() with a colour. Drawing needs
 * a running QGuiApplication, as QPixmap does.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

// The icon set: glyphs of the Material Design Icons font, bundled with the library.
namespace Icons {
// These values lie in Unicode's Private Use Area (U+E000 to U+F8FF), so they have a meaning only
// together with the bundled font.
inline constexpr char32_t magnify = 0xF349;
inline constexpr char32_t dotsVertical = 0xF1D9;
inline constexpr char32_t arrowLeft = 0xF04D;
inline constexpr char32_t close = 0xF156;
inline constexpr char32_t closeCircle = 0xF159;
inline constexpr char32_t check = 0xF12C;
inline constexpr char32_t informationOutline = 0xF2FD;
inline constexpr char32_t undo = 0xF54C;
inline constexpr char32_t redo = 0xF44E;
inline constexpr char32_t eraser = 0xF1FE;
inline constexpr char32_t eraserVariant = 0xF642;
inline constexpr char32_t pencil = 0xF3EB;
inline constexpr char32_t image = 0xF2E9;
inline constexpr char32_t contentSave = 0xF193;
inline constexpr char32_t download = 0xF1DA;
inline constexpr char32_t shieldOutline = 0xF499;
inline constexpr char32_t translate = 0xF5CA;
inline constexpr char32_t alertCircleOutline = 0xF5D6;
inline constexpr char32_t imageBroken = 0xF2ED;
inline constexpr char32_t brush = 0xF0E3;
inline constexpr char32_t formatColorFill = 0xF266;
inline constexpr char32_t fileRestore = 0xF670;
inline constexpr char32_t pen = 0xF3EA;
inline constexpr char32_t marker = 0xF652;
inline constexpr char32_t greasePencil = 0xF648;
inline constexpr char32_t leadPencil = 0xF64F;
inline constexpr char32_t water = 0xF58C;
inline constexpr char32_t spray = 0xF665;
inline constexpr char32_t eyedropper = 0xF20A;
inline constexpr char32_t pencilLock = 0xF3EE;
inline constexpr char32_t printer = 0xF42A;
inline constexpr char32_t play = 0xF40A;
inline constexpr char32_t pause = 0xF3E4;
inline constexpr char32_t playCircleOutline = 0xF40D;
inline constexpr char32_t movie = 0xF381;
inline constexpr char32_t folderImage = 0xF24F;

QFont font(int pixelSize);
// The colour is baked into the pixels, so a change of theme needs a new pixmap. size counts
// logical pixels per side.
QPixmap pixmap(char32_t glyph, const QColor &color, int size, qreal devicePixelRatio = 1.0);
// An icon with crisp 1x and 2x renderings; disabled states are derived by Qt.
QIcon icon(char32_t glyph, const QColor &color, int size = 24);
} // namespace Icons
