/*
 * Turns the flat lists of books and pictures from a store into a linked catalogue. Books are
 * converted first, then tied to their parents, and only then are pictures placed, because whether
 * a book lists pictures depends on its having no sub-books. Input order is kept throughout.
 */
#include "stored_catalog.h"

#include "model/search_folding.h"

namespace {

QDateTime fromMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

namespace StoredCatalog {

Catalog build(const QList<StoredBook> &books, const QList<StoredPicture> &pictures, const QDateTime &readAt)
{
    QHash<qint64, qsizetype> bookPlace;
    QList<CatalogBook> catalogBooks;
    catalogBooks.reserve(books.size());
    for (const StoredBook &stored : books) {
        // The place serves both lists, since catalogBooks gets one entry for each of books in the
        // same order.
        bookPlace.insert(stored.id, catalogBooks.size());
        CatalogBook book;
        book.id = stored.id;
        book.name = stored.name;
        book.createdAt = fromMs(stored.createdMs);
        book.updatedAt = fromMs(stored.updatedMs);
        book.hasCover = stored.hasCover;
        book.revision = stored.updatedMs;
        catalogBooks.append(book);
    }
    // A second pass, because a parent may come later in the list than its child. A book whose
    // parent is not in the list is attached to nothing.
    for (const StoredBook &stored : books) {
        if (bookPlace.contains(stored.parentId))
            catalogBooks[bookPlace.value(stored.parentId)].subBookIds.append(stored.id);
    }

    // The names of a book and of the books it lies in, for searching its pictures.
    const auto bookNames = [&](qint64 bookId) {
        QStringList english;
        QStringList vietnamese;
        // The depth limit ends the climb if parent ids form a loop: with two books naming each
        // other, it stops after two steps. Prepending puts the outermost book first, so a book
        // "Cats" inside "Animals" gives "Animals", "Cats".
        for (int depth = 0; bookPlace.contains(bookId) && depth < books.size(); ++depth) {
            const StoredBook &book = books[bookPlace.value(bookId)];
            english.prepend(book.name.english);
            vietnamese.prepend(book.name.vietnamese);
            bookId = book.parentId;
        }
        return std::pair{english, vietnamese};
    };

    QList<CatalogPicture> catalogPictures;
    catalogPictures.reserve(pictures.size());
    for (const StoredPicture &stored : pictures) {
        CatalogPicture picture;
        picture.id = stored.id;
        picture.name = stored.name;
        picture.createdAt = fromMs(stored.createdMs);
        picture.updatedAt = fromMs(stored.updatedMs);
        picture.revision = stored.updatedMs;
        // A picture whose book is unknown gets empty lists here and is found by its own name
        // alone.
        const auto [english, vietnamese] = bookNames(stored.bookId);
        picture.englishWords = SearchFolding::words(english + QStringList{stored.name.english});
        picture.vietnameseWords = SearchFolding::words(vietnamese + QStringList{stored.name.vietnamese});
        catalogPictures.append(picture);
        // A book that shows sub-books lists them only; its own pictures are in the lists.
        if (bookPlace.contains(stored.bookId)) {
            CatalogBook &book = catalogBooks[bookPlace.value(stored.bookId)];
            if (book.subBookIds.isEmpty())
                book.pictureIds.append(stored.id);
        }
    }
    return Catalog(std::move(catalogBooks), std::move(catalogPictures), readAt);
}

std::optional<Catalog> read(CatalogStore &store, const QDateTime &readAt)
{
    const std::optional<QList<StoredBook>> books = store.books();
    // Pictures are not asked for once books have failed, so the store's lastError() still tells
    // why.
    const std::optional<QList<StoredPicture>> pictures = books ? store.pictures() : std::nullopt;
    if (!pictures)
        return std::nullopt;
    return build(*books, *pictures, readAt);
}

} // namespace StoredCatalog
