#pragma once

#include <QString>
#include <QVariantMap>

// One entry of the catalogue: a coloring picture or a coloring book. Built once from the server's
// JSON and never changed; copies share their texts.
class ColoringImage
{
public:
    ColoringImage(qint64 id, QString name, QString imageUrl, QString coloringUrl, QString createdAt, QString updatedAt);

    // Builds a record from one decoded JSON object (see JsonDecoder). The first key that breaks its
    // rule throws a TypeError naming it: "id" must be an integer; "name", "created_at" and
    // "updated_at" strings; "image_url" and "coloring_url" strings, or missing or null for the empty
    // text. Other keys are ignored.
    static ColoringImage fromJson(const QVariantMap &json);
    // The six keys with the values as stored; empty addresses are written as empty strings.
    QVariantMap toJson() const;

    qint64 id() const { return m_id; }
    const QString &name() const { return m_name; }
    // The preview picture (a picture's thumbnail, a book's cover); may be empty.
    const QString &imageUrl() const { return m_imageUrl; }
    // The line art to color; empty when the picture cannot be opened.
    const QString &coloringUrl() const { return m_coloringUrl; }
    // Times exactly as the server wrote them; never parsed.
    const QString &createdAt() const { return m_createdAt; }
    const QString &updatedAt() const { return m_updatedAt; }

    friend bool operator==(const ColoringImage &, const ColoringImage &) = default;

private:
    qint64 m_id;
    QString m_name;
    QString m_imageUrl;
    QString m_coloringUrl;
    QString m_createdAt;
    QString m_updatedAt;
};
