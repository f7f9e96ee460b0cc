#pragma once

#include <QImage>
#include <QString>

#include <functional>

class Frame;
class QObject;

// Opens the paint screen on what a picture has: its draft's painting with its history, a draft
// kept only as a flattened picture, or a blank painting. The draft is read and decoded off the
// user-interface thread; the screen opens in frame once that is done, if context is still there. A
// draft that cannot be read opens nothing: the user is told, it is logged, and nothing stored is
// touched.
namespace PaintScreenOpener {

// From a catalogue grid: replaces the screen shown.
void openPicture(Frame &frame, QObject *context, const QString &coloringUrl, qint64 imageId);
// From the drafts tab: on top of it.
void openDraft(Frame &frame, QObject *context, qint64 id);
// At start: the painting a program left unsaved when it ended, if any, on top of the screen shown,
// with a notice that it was restored. Then done runs, whether or not there was something to
// restore, if context is still there.
void recover(Frame &frame, QObject *context, const std::function<void()> &done = {});

// Hands the line art to use to its argument, or never calls it (the user cancelled).
using LineArtMaker = std::function<void(const std::function<void(const QImage &)> &use)>;
// A picture of the user's own, whose draft is stored under id: the draft, when there is one, else
// a blank painting over the line art makeLineArt hands over. A paint screen shown with unsaved
// work is settled first (the user saves or discards it, or cancels the opening); the new screen
// takes its place.
void openOwnPicture(Frame &frame, QObject *context, qint64 id, const LineArtMaker &makeLineArt);

} // namespace PaintScreenOpener
