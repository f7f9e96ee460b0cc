#pragma once

#include <QByteArray>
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
};
