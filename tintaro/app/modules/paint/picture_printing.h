#pragma once

#include "app/pictures/canvas_capture.h"

#include <QImage>

class QPrinter;
class QWidget;

// Printing the paint screen's picture: the colored picture, or its blank line art to color on
// paper. The picture is fitted into the page's margins, centred, the page turned to the picture's
// shape. Printing to a PDF file goes through the same dialog.
namespace PicturePrinting {

enum class Content { colored, lineArt };

// The picture content stands for, at the size of the canvas's captures.
QImage pictureOf(const CanvasCapture::Canvas &canvas, Content content);

// Turns printer's page to picture's shape and gives it margins; a printer the user set up later
// in the dialog keeps the user's choice.
void prepare(QPrinter &printer, QSize picture);

// Prints picture onto one page of printer; false when the printer could not start.
bool print(QPrinter &printer, const QImage &picture);

// Opens the print preview of canvas over parent, with the choice of content; it prints from there.
void openPreview(QWidget *parent, const CanvasCapture::Canvas &canvas);

} // namespace PicturePrinting
