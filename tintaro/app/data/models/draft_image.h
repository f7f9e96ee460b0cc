#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// A row of the draft table that cannot become a DraftImage.
class DraftImageRowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One saved coloring, stored under the id of the coloring picture it was made from.
struct DraftImage
{
    qint64 id = 0;
    // The draft picture text: the PNG bytes as a JSON array of byte values.
    std::optional<QString> image;
    // Time text of the first save.
    std::optional<QString> createTime;
    // Time text of the last save; empty text for a draft saved only once.
    std::optional<QString> updateTime;

    // From one row of the table: "id" must be an integer; "image", "created_at" and
    // "updated_at" may be missing or null, otherwise text. Throws DraftImageRowError.
    static DraftImage fromMap(const QVariantMap &row);

    // The time text of the last save: the change time, or the creation time of a draft saved once.
    // Time texts compare as text in the order of their times.
    QString lastSaved() const;
    // Most recently saved first; drafts saved at the same time keep their order.
    static void sortMostRecentFirst(QList<DraftImage> &drafts);

    friend bool operator==(const DraftImage &, const DraftImage &) = default;
};
