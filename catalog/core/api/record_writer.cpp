/*
 * Turns catalogue entries into JSON records, joining the origin given at construction to paths
 * from PicturePaths and choosing each name in one language. The list methods pass each entry
 * through the single-entry ones and keep the order they are given.
 */
#include "record_writer.h"

#include "picture_paths.h"

namespace {

// Converted to UTC first, so the text ends in "Z" whatever zone the value carries: 07:00 at UTC+7
// is written as 00:00:00.000Z.
QString timestamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

RecordWriter::RecordWriter(const QString &origin, CatalogLanguage language)
    : m_origin(origin)
    , m_language(language)
{
}

QJsonObject RecordWriter::picture(const CatalogPicture &picture) const
{
    return {
        {QStringLiteral("id"), picture.id},
        {QStringLiteral("name"), picture.name.in(m_language)},
        {QStringLiteral("image_url"), m_origin + PicturePaths::preview(picture.id, picture.revision)},
        {QStringLiteral("coloring_url"), m_origin + PicturePaths::lineArt(picture.id, picture.revision)},
        {QStringLiteral("created_at"), timestamp(picture.createdAt)},
        {QStringLiteral("updated_at"), timestamp(picture.updatedAt)},
    };
}

QJsonObject RecordWriter::book(const CatalogBook &book) const
{
    // A book without a cover says so with null, and the app shows its default cover.
    const QJsonValue cover = book.hasCover ? QJsonValue(m_origin + PicturePaths::cover(book.id, book.revision))
                                           : QJsonValue(QJsonValue::Null);
    // Books and pictures share one set of keys. The line art address is an empty string here,
    // unlike a missing cover, which is null.
    return {
        {QStringLiteral("id"), book.id},
        {QStringLiteral("name"), book.name.in(m_language)},
        {QStringLiteral("image_url"), cover},
        {QStringLiteral("coloring_url"), QString()},
        {QStringLiteral("created_at"), timestamp(book.createdAt)},
        {QStringLiteral("updated_at"), timestamp(book.updatedAt)},
    };
}

QJsonArray RecordWriter::pictures(const QList<const CatalogPicture *> &pictures) const
{
    // Entries are dereferenced unchecked, so the list must hold no null pointers; an empty list
    // gives an empty array.
    QJsonArray records;
    for (const CatalogPicture *entry : pictures)
        records.append(picture(*entry));
    return records;
}

QJsonArray RecordWriter::books(const QList<const CatalogBook *> &books) const
{
    QJsonArray records;
    for (const CatalogBook *entry : books)
        records.append(book(*entry));
    return records;
}
