#pragma once

#include "model/catalog_entries.h"

#include <QJsonArray>
#include <QJsonObject>

// Writes catalogue entries as the records clients decode: "id", "name", "image_url",
// "coloring_url", "created_at", "updated_at", with full addresses on this server.
class RecordWriter
{
public:
    RecordWriter(const QString &origin, CatalogLanguage language);

    QJsonObject picture(const CatalogPicture &picture) const;
    QJsonObject book(const CatalogBook &book) const;

    QJsonArray pictures(const QList<const CatalogPicture *> &pictures) const;
    QJsonArray books(const QList<const CatalogBook *> &books) const;

private:
    QString m_origin;
    CatalogLanguage m_language;
};
