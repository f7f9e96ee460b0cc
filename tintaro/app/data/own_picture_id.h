#pragma once

#include <QByteArray>
#include <QtGlobal>

// Drafts are stored under the id of their picture. The content server numbers its pictures from
// 1 up; the user's own pictures take negative ids, made from the picture's fingerprint, so opening
// the same picture again continues its draft and no own picture ever meets a server's.
namespace OwnPictureId {
qint64 of(const QByteArray &fingerprint);
bool isOwn(qint64 id);
} // namespace OwnPictureId
