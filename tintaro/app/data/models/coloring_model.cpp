/*
 * Converts one catalogue entry between the server's JSON object and a typed record. Reading checks
 * the keys one after another through JsonReader and calls the constructor only after all six have
 * passed, so a broken object throws before any record exists. Writing uses the same six keys.
 */
#include "app/data/models/coloring_model.h"

#include "app/data/json/json_reader.h"

ColoringImage::ColoringImage(qint64 id, QString name, QString imageUrl, QString coloringUrl, QString createdAt, QString updatedAt)
    : m_id(id)
    , m_name(std::move(name))
    , m_imageUrl(std::move(imageUrl))
    , m_coloringUrl(std::move(coloringUrl))
    , m_createdAt(std::move(createdAt))
    , m_updatedAt(std::move(updatedAt))
{
}

ColoringImage ColoringImage::fromJson(const QVariantMap &json)
{
    // Read in field order, so the first broken key is the one reported.
    const qint64 id = JsonReader::integer(json, QStringLiteral("id"));
    QString name = JsonReader::string(json, QStringLiteral("name"));
    QString imageUrl = JsonReader::optionalString(json, QStringLiteral("image_url"));
    QString coloringUrl = JsonReader::optionalString(json, QStringLiteral("coloring_url"));
    QString createdAt = JsonReader::string(json, QStringLiteral("created_at"));
    QString updatedAt = JsonReader::string(json, QStringLiteral("updated_at"));
    // The texts are moved, so the record takes over the locals without copying them.
    return ColoringImage(id, std::move(name), std::move(imageUrl), std::move(coloringUrl), std::move(createdAt), std::move(updatedAt));
}

QVariantMap ColoringImage::toJson() const
{
    // QVariantMap sorts its keys, so this order is not kept: iterating over the result starts with
    // "coloring_url".
    return {
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("image_url"), m_imageUrl},
        {QStringLiteral("coloring_url"), m_coloringUrl},
        {QStringLiteral("created_at"), m_createdAt},
        {QStringLiteral("updated_at"), m_updatedAt},
    };
}
