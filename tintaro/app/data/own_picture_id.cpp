#include "app/data/own_picture_id.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace OwnPictureId {
qint64 of(const QByteArray &fingerprint)
{
    const QByteArray hash = QCryptographicHash::hash(fingerprint, QCryptographicHash::Sha256);
    // 62 bits of the hash: negated and less one, never 0 and never below the smallest qint64.
    const quint64 bits = qFromBigEndian<quint64>(hash.constData()) >> 2;
    return -qint64(bits) - 1;
}

bool isOwn(qint64 id)
{
    return id < 0;
}
} // namespace OwnPictureId
