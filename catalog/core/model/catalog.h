#pragma once

#include "catalog_entries.h"
#include "search_index.h"

#include <QHash>
#include <QList>

#include <memory>

// Which names a search reads: Vietnamese ones, or those of every language (the common address
// serves users of every language, and the app searches there).
enum class SearchNames { Every, Vietnamese };

// The whole catalogue, read-only once built. Lists come back in the order the server answers.
// Copies share the books and pictures, so a catalogue ranked anew costs only its ranking.
class Catalog
{
public:
    // The popular list ranks pictures by their own popularity, then by id. lastChange: when the
    // catalogue last changed; invalid: the latest update of any entry.
    Catalog(QList<CatalogBook> books, QList<CatalogPicture> pictures, const QDateTime &lastChange = {});

    // The same books and pictures, the popular list ranked by opens instead: the most opened
    // first, the newest first among equals.
    Catalog rankedByOpens(const QHash<qint64, qint64> &opens, const QDateTime &changedAt) const;

    const CatalogBook *book(qint64 id) const;
    const CatalogPicture *picture(qint64 id) const;

    QList<const CatalogBook *> topLevelBooks() const;
    QList<const CatalogBook *> books(const QList<qint64> &ids) const;
    QList<const CatalogPicture *> pictures(const QList<qint64> &ids) const;

    QList<const CatalogPicture *> newestPictures() const { return m_content->newest; }
    QList<const CatalogPicture *> popularPictures() const { return m_popular; }
    // Pictures where every word of the text begins a word of their names or book names.
    // Pictures matching every word whole come first; each group is newest first.
    // A text without words matches nothing.
    QList<const CatalogPicture *> searchPictures(const QString &text, SearchNames names) const;

    // What every answer derives from changed then.
    QDateTime lastChange() const { return m_lastChange; }

    qsizetype pictureCount() const { return m_content->pictures.size(); }
    qsizetype bookCount() const { return m_content->books.size(); }

private:
    // The books and pictures with their indexes. The lists point into the entry storage, which
    // never changes once built.
    struct Content
    {
        QList<CatalogBook> books;
        QList<CatalogPicture> pictures;
        QHash<qint64, qsizetype> bookIndex;
        QHash<qint64, qsizetype> pictureIndex;
        QList<qint64> topLevelIds;
        QList<const CatalogPicture *> newest;
        SearchIndex vietnameseWords; // by place in the newest list
        SearchIndex everyWord;
        QDateTime latestUpdate;
    };

    Catalog(std::shared_ptr<const Content> content, QList<const CatalogPicture *> popular, const QDateTime &lastChange);
    static std::shared_ptr<const Content> index(QList<CatalogBook> books, QList<CatalogPicture> pictures);

    std::shared_ptr<const Content> m_content;
    QList<const CatalogPicture *> m_popular;
    QDateTime m_lastChange;
};
