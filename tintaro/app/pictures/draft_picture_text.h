#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The text form in which a draft keeps its PNG bytes: a JSON array of the byte values, without
// spaces ("[137,80,78,71,13,10,26,10,..."), about 3.6 characters per byte. Pictures run to
// megabytes, so both directions have a dedicated fast path.
namespace DraftPictureText {
QString encode(const QByteArray &bytes);

// Reads any JSON array of integers (spaces and other number forms included, values kept to their
// low 8 bits); throws ImageBinaryError for anything else.
QByteArray decode(QStringView text);
} // namespace DraftPictureText
