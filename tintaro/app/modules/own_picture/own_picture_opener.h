#pragma once

#include <QImage>
#include <QString>

class Frame;
class QObject;

// Opens a picture of the user's own on the paint screen: read off the user-interface thread,
// continued from its draft when it has one, else used as line art as it is when it already is
// clean line art, else after the "make line art" step. A picture that cannot be had opens nothing:
// a notice in frame names it and says why, and the log has the details. Continuations run only
// while context is there.
namespace OwnPictureOpener {
void openFile(Frame &frame, QObject *context, const QString &path);
// A picture taken from the clipboard or dropped as picture data rather than as a file.
void openImage(Frame &frame, QObject *context, const QImage &image);
} // namespace OwnPictureOpener
