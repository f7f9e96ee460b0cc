/*
 * Holds the books and pictures of the catalogue and answers lookups and searches on them. The
 * constructor does the sorting and indexing once; the methods after it only read the results.
 * Indexes map ids to positions, while the sorted lists hold pointers into m_pictures, so that list
 * must not change after construction.
 */
#include "catalog.h"

#include "search_folding.h"

#include <QSet>

#include <algorithm>

Catalog::Catalog(QList<CatalogBook> books, QList<CatalogPicture> pictures)
    : m_books(std::move(books))
    , m_pictures(std::move(pictures))
{
    // Books named by another book are gathered first, since a sub-book may come before its parent
    // in the list; the rest are top level.
    QSet<qint64> subBooks;
    for (qsizetype i = 0; i < m_books.size(); ++i) {
        m_bookIndex.insert(m_books[i].id, i);
        for (qint64 id : m_books[i].subBookIds)
            subBooks.insert(id);
    }
    for (const CatalogBook &book : m_books) {
        if (!subBooks.contains(book.id))
            m_topLevelIds.append(book.id);
        m_lastChange = std::max(m_lastChange, book.updatedAt);
    }

    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        m_pictureIndex.insert(m_pictures[i].id, i);
        m_newest.append(&m_pictures[i]);
        m_lastChange = std::max(m_lastChange, m_pictures[i].updatedAt);
    }
    m_popular = m_newest;

    // Ids settle ties, since std::sort keeps no order among equals: newest puts the higher id
    // first, popular the lower.
    std::sort(m_newest.begin(), m_newest.end(), [](const CatalogPicture *a, const CatalogPicture *b) {
        return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : a->id > b->id;
    });
    std::sort(m_popular.begin(), m_popular.end(), [](const CatalogPicture *a, const CatalogPicture *b) {
        return a->popularity != b->popularity ? a->popularity > b->popularity : a->id < b->id;
    });
}

const CatalogBook *Catalog::book(qint64 id) const
{
    const auto found = m_bookIndex.constFind(id);
    return found == m_bookIndex.cend() ? nullptr : &m_books[*found];
}

const CatalogPicture *Catalog::picture(qint64 id) const
{
    const auto found = m_pictureIndex.constFind(id);
    return found == m_pictureIndex.cend() ? nullptr : &m_pictures[*found];
}

QList<const CatalogBook *> Catalog::topLevelBooks() const
{
    return books(m_topLevelIds);
}

QList<const CatalogBook *> Catalog::books(const QList<qint64> &ids) const
{
    // Unknown ids are skipped, so the result can be shorter than ids; order and repeats are kept.
    QList<const CatalogBook *> found;
    for (qint64 id : ids) {
        if (const CatalogBook *entry = book(id))
            found.append(entry);
    }
    return found;
}

QList<const CatalogPicture *> Catalog::pictures(const QList<qint64> &ids) const
{
    QList<const CatalogPicture *> found;
    for (qint64 id : ids) {
        if (const CatalogPicture *entry = picture(id))
            found.append(entry);
    }
    return found;
}

QList<const CatalogPicture *> Catalog::searchPictures(const QString &text) const
{
    const QStringList words = SearchFolding::words(text);
    // all_of is true for an empty list, so without this a blank search would match all pictures.
    if (words.isEmpty())
        return {};

    QList<const CatalogPicture *> whole;
    QList<const CatalogPicture *> started;
    for (const CatalogPicture *picture : m_newest) {
        const QStringList &names = picture->searchWords;
        // Each searched word must begin some word in searchWords: "cat" finds "caterpillar", but
        // the picture goes to whole only where "cat" itself is a word.
        const bool begun = std::all_of(words.cbegin(), words.cend(), [&names](const QString &word) {
            return std::any_of(names.cbegin(), names.cend(), [&word](const QString &name) { return name.startsWith(word); });
        });
        if (!begun)
            continue;
        const bool complete = std::all_of(words.cbegin(), words.cend(), [&names](const QString &word) {
            return names.contains(word);
        });
        (complete ? whole : started).append(picture);
    }
    // Whole-word matches come first, newest first within both groups.
    return whole + started;
}
