#pragma once

#include "catalog_entries.h"

#include <QHash>
#include <QList>

// The whole catalogue, read-only once built. Lists come back in the order the server answers.
class Catalog
{
public:
    Catalog(QList<CatalogBook> books, QList<CatalogPicture> pictures);
    // The ordered lists point into the entry storage: a move keeps that storage, a copy would not.
    Q_DISABLE_COPY(Catalog)
    Catalog(Catalog &&) = default;
    Catalog &operator=(Catalog &&) = default;

    const CatalogBook *book(qint64 id) const;
    const CatalogPicture *picture(qint64 id) const;

    QList<const CatalogBook *> topLevelBooks() const;
    QList<const CatalogBook *> books(const QList<qint64> &ids) const;
    QList<const CatalogPicture *> pictures(const QList<qint64> &ids) const;

    QList<const CatalogPicture *> newestPictures() const { return m_newest; }
    QList<const CatalogPicture *> popularPictures() const { return m_popular; }
    // Pictures where every word of the text begins a word of their names or book names.
    // Pictures matching every word whole come first; each group is newest first.
    // A text without words matches nothing.
    QList<const CatalogPicture *> searchPictures(const QString &text) const;

    // The latest update of any entry: what every answer derives from changed then.
    QDateTime lastChange() const { return m_lastChange; }

    qsizetype pictureCount() const { return m_pictures.size(); }
    qsizetype bookCount() const { return m_books.size(); }

private:
    QList<CatalogBook> m_books;
    QList<CatalogPicture> m_pictures;
    QHash<qint64, qsizetype> m_bookIndex;
    QHash<qint64, qsizetype> m_pictureIndex;
    QList<qint64> m_topLevelIds;
    QList<const CatalogPicture *> m_newest;
    QList<const CatalogPicture *> m_popular;
    QDateTime m_lastChange;
};
