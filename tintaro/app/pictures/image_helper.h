#pragma once

#include <QByteArray>
#include <QImage>
#include <QVariantList>

#include <stdexcept>

// A list of values that cannot be read back as the bytes of a picture.
class ImageBinaryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ImageHelper
{
public:
    // The bytes of a draft picture from the list a JSON decoder made of its text: each element
    // an integer, kept to its low 8 bits (256 gives 0, -1 gives 255). Throws ImageBinaryError
    // for an element that is not an integer.
    static QByteArray getImageBinary(const QVariantList &values);

    // A draft picture ready to be colored further. Drafts stored before captures left the paper
    // out hold the canvas's white paper under their strokes, so not one of their pixels is
    // transparent and, laid over a new painting, they would hide every new stroke. Such a draft
    // comes back with its pure white taken out, which looks the same over the new painting's
    // white paper; any other picture comes back unchanged.
    static QImage colorableDraft(const QImage &draft);

    // The lines of a flattened draft: its dark, opaque pixels, everything else transparent. What a
    // draft kept without its line art shows over its painting, so that its lines stay on top.
    static QImage linesOf(const QImage &draft);

    // image as PNG bytes; empty for a null image.
    static QByteArray pngOf(const QImage &image);
};
