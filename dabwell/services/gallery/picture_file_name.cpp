#include "services/gallery/picture_file_name.h"

namespace {
// Keeps a name within the 255-byte limit of common file systems once suffix and extension are on.
constexpr qsizetype maxBaseBytes = 200;

bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return c.category() == QChar::Other_Control || forbidden.contains(c);
}

bool isTrimmed(QChar c)
{
    return c == u'.' || c.isSpace();
}
} // namespace

namespace PictureFileName {
QString sanitised(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name)
        result.append(isForbidden(c) ? QChar(u'_') : c);

    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && isTrimmed(result.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(result.at(end - 1)))
        --end;
    // No character takes less than a byte, so at most maxBaseBytes characters can fit.
    result = result.mid(begin, qMin(end - begin, maxBaseBytes));
    while (result.toUtf8().size() > maxBaseBytes || (!result.isEmpty() && result.back().isHighSurrogate()))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("picture") : result;
}

QString candidate(const QString &base, int attempt)
{
    if (attempt <= 1)
        return base + QStringLiteral(".png");
    return QStringLiteral("%1 (%2).png").arg(base).arg(attempt);
}
} // namespace PictureFileName
