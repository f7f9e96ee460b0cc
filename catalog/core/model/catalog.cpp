/*
 * Keeps books and pictures in memory and answers lookups, listings and searches with pointers into
 * them. index() builds the content once, and catalogues made by rankedByOpens() share it,
 * differing only in their popularity order and time of last change. The pointers handed out stay
 * good while a catalogue sharing that content exists.
 */
#include "catalog.h"

#include "search_folding.h"

#include <QSet>

#include <algorithm>

namespace {

// Newest first. Equal times fall back to the higher id, so the order does not depend on how the
// input was arranged.
bool newerThan(const CatalogPicture *a, const CatalogPicture *b)
{
    return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : a->id > b->id;
}

} // namespace

// The later initialisers read m_content, so it must be declared before m_popular and m_lastChange.
// An invalid lastChange is replaced by the latest update time found among the entries.
Catalog::Catalog(QList<CatalogBook> books, QList<CatalogPicture> pictures, const QDateTime &lastChange)
    : m_content(index(std::move(books), std::move(pictures)))
    , m_popular(m_content->newest)
    , m_lastChange(lastChange.isValid() ? lastChange : m_content->latestUpdate)
{
    // Ties go to the lower id here, the reverse of the newest-first order.
    std::sort(m_popular.begin(), m_popular.end(), [](const CatalogPicture *a, const CatalogPicture *b) {
        return a->popularity != b->popularity ? a->popularity > b->popularity : a->id < b->id;
    });
}

// Takes the order and the time as given, with no sorting and no fallback for an invalid time.
Catalog::Catalog(std::shared_ptr<const Content> content, QList<const CatalogPicture *> popular, const QDateTime &lastChange)
    : m_content(std::move(content))
    , m_popular(std::move(popular))
    , m_lastChange(lastChange)
{
}

std::shared_ptr<const Catalog::Content> Catalog::index(QList<CatalogBook> books, QList<CatalogPicture> pictures)
{
    auto content = std::make_shared<Content>();
    content->books = std::move(books);
    content->pictures = std::move(pictures);
    // Read through const only: the lists must never detach, as the indexes point into them.
    const QList<CatalogBook> &allBooks = content->books;
    const QList<CatalogPicture> &allPictures = content->pictures;

    QSet<qint64> subBooks;
    for (qsizetype i = 0; i < allBooks.size(); ++i) {
        const CatalogBook &book = allBooks[i];
        content->bookIndex.insert(book.id, i);
        for (qint64 id : book.subBookIds)
            subBooks.insert(id);
        content->latestUpdate = std::max(content->latestUpdate, book.updatedAt);
    }
    // Needs its own pass, since a sub-book may come before its parent in the list: every
    // subBookIds must be gathered before a book can be called top-level.
    for (const CatalogBook &book : allBooks) {
        if (!subBooks.contains(book.id))
            content->topLevelIds.append(book.id);
    }

    for (qsizetype i = 0; i < allPictures.size(); ++i) {
        const CatalogPicture &picture = allPictures[i];
        content->pictureIndex.insert(picture.id, i);
        content->newest.append(&picture);
        content->latestUpdate = std::max(content->latestUpdate, picture.updatedAt);
    }
    std::sort(content->newest.begin(), content->newest.end(), newerThan);

    // Word lists are added in the order of newest, so a place in either search index is also a
    // place in that list. Sorting newest after this point would make searches return the wrong
    // pictures.
    QList<QStringList> vietnamese;
    QList<QStringList> every;
    for (const CatalogPicture *picture : std::as_const(content->newest)) {
        vietnamese.append(picture->vietnameseWords);
        every.append(picture->englishWords + picture->vietnameseWords);
    }
    content->vietnameseWords = SearchIndex(std::move(vietnamese));
    content->everyWord = SearchIndex(std::move(every));
    return content;
}

Catalog Catalog::rankedByOpens(const QHash<qint64, qint64> &opens, const QDateTime &changedAt) const
{
    // Starting from newest with a stable sort leaves equal counts newest first, and an id absent
    // from opens counts as 0. With newest 9, 8, 7 and three opens of 7, the result is 7, 9, 8.
    QList<const CatalogPicture *> popular = m_content->newest;
    std::stable_sort(popular.begin(), popular.end(), [&opens](const CatalogPicture *a, const CatalogPicture *b) {
        return opens.value(a->id) > opens.value(b->id);
    });
    return Catalog(m_content, std::move(popular), changedAt);
}

const CatalogBook *Catalog::book(qint64 id) const
{
    const auto found = m_content->bookIndex.constFind(id);
    return found == m_content->bookIndex.cend() ? nullptr : &m_content->books[*found];
}

const CatalogPicture *Catalog::picture(qint64 id) const
{
    const auto found = m_content->pictureIndex.constFind(id);
    return found == m_content->pictureIndex.cend() ? nullptr : &m_content->pictures[*found];
}

QList<const CatalogBook *> Catalog::topLevelBooks() const
{
    return books(m_content->topLevelIds);
}

QList<const CatalogBook *> Catalog::books(const QList<qint64> &ids) const
{
    // Follows the order of ids, repeats included. Unknown ids are skipped, so the result can be
    // shorter than the request.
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

QList<const CatalogPicture *> Catalog::searchPictures(const QString &text, SearchNames names) const
{
    // Any choice other than Vietnamese searches the English and Vietnamese words together.
    const SearchIndex &index = names == SearchNames::Vietnamese ? m_content->vietnameseWords : m_content->everyWord;
    QList<const CatalogPicture *> found;
    for (const int place : index.find(SearchFolding::words(text)))
        found.append(m_content->newest[place]);
    return found;
}
