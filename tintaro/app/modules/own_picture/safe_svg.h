#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// SVG drawings of the user's own, rendered without reaching beyond their bytes. A drawing that
// refers to anything outside itself (other files, addresses, external entities) or holds script is
// refused rather than rendered with parts missing: what it would show depends on what is not there.
namespace SafeSvg {
// Whether bytes look like an SVG drawing at all (XML whose first element is svg).
bool isSvg(const QByteArray &bytes);
// Whether bytes are XML without errors: a drawing cut short or broken is not rendered in part.
bool isWellFormed(const QByteArray &bytes);
// Why the drawing is not rendered though it is well-formed, or empty when it may be.
QString refusal(const QByteArray &bytes);
// The drawing rendered on transparent paper, its longer side longestSide pixels; null when the
// renderer cannot read it or it has no size.
QImage render(const QByteArray &bytes, int longestSide);
} // namespace SafeSvg
