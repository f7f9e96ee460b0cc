#pragma once

#include <QString>

class QObject;

// Opens the paint screen on what a picture has: its draft's painting with its history, a draft
// kept only as a flattened picture, or a blank painting. The draft is read and decoded off the
// user-interface thread; the screen opens once that is done, if context is still there. A draft
// that cannot be read opens nothing: the user is told, it is logged, and nothing stored is touched.
namespace PaintScreenOpener {

// From a catalogue grid: replaces the screen shown.
void openPicture(QObject *context, const QString &coloringUrl, qint64 imageId);
// From the drafts tab: on top of it.
void openDraft(QObject *context, qint64 id);
// At start: the painting a program left unsaved when it ended, if any, on top of the screen shown,
// with a notice that it was restored.
void recover(QObject *context);

} // namespace PaintScreenOpener
