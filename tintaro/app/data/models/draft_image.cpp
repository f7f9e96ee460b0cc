/*
 * Turns rows of the draft table into DraftImage values and orders them by when they were last
 * saved. Each column's stored type is checked before its value is taken, and a mismatch throws
 * with the column's name.
 */
#include "app/data/models/draft_image.h"

#include <algorithm>

namespace {
qint64 requiredInteger(const QVariantMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    // The type is tested rather than converted, so the text "12", a floating-point 12.0 and an
    // absent column all throw.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    default:
        throw DraftImageRowError("Draft column \"" + column.toStdString() + "\" is not an integer");
    }
}

std::optional<QString> optionalText(const QVariantMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    // Comes before the type check, since an absent column gives an invalid value that is not of
    // text type.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw DraftImageRowError("Draft column \"" + column.toStdString() + "\" is not text");
    return value.toString();
}
} // namespace

DraftImage DraftImage::fromMap(const QVariantMap &row)
{
    return DraftImage {
        requiredInteger(row, QStringLiteral("id")),
        optionalText(row, QStringLiteral("image")),
        optionalText(row, QStringLiteral("created_at")),
        optionalText(row, QStringLiteral("updated_at")),
    };
}

QString DraftImage::lastSaved() const
{
    if (updateTime && !updateTime->isEmpty())
        return *updateTime;
    return createTime.value_or(QString());
}

void DraftImage::sortMostRecentFirst(QList<DraftImage> &drafts)
{
    // Without either time lastSaved() is empty, so such drafts go last.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const DraftImage &a, const DraftImage &b) { return a.lastSaved() > b.lastSaved(); });
}
