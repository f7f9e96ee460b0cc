/*
 * Walks the book outlines depth first and flattens them into one list of books and one of
 * pictures, which refer to each other by id. Numbering does the whole walk in its constructor, and
 * generate then moves both lists into the catalogue. Ids come from counters and positions, and
 * dates and popularity from those ids and positions, so the same outlines give the same numbers on
 * every run.
 */
#include "catalog_generator.h"

#include "search_folding.h"
#include "stable_hash.h"

namespace {

// The names of a picture's books, outermost first, in each language.
struct LocalizedNames
{
    QStringList english;
    QStringList vietnamese;
};

const QDateTime catalogueStart(QDate(2025, 1, 6), QTime(8, 0), Qt::UTC);

class Numbering
{
public:
    // With three outlines the top-level books get 1 to 3 and the first sub-book gets 4.
    explicit Numbering(const QList<BookOutline> &outlines)
        : m_nextBookId(outlines.size() + 1)
    {
        for (qsizetype i = 0; i < outlines.size(); ++i)
            addBook(outlines[i], i + 1, {});
    }

    QList<CatalogBook> books;
    QList<CatalogPicture> pictures;

private:
    // Top-level books take the first ids so the book list reads 1, 2, 3...; sub-books follow.
    // Returns the picture drawn on the book's cover.
    qint64 addBook(const BookOutline &outline, qint64 id, const LocalizedNames &parentNames)
    {
        const LocalizedNames names{parentNames.english + QStringList{outline.name.english},
                                   parentNames.vietnamese + QStringList{outline.name.vietnamese}};
        CatalogBook book;
        book.id = id;
        book.name = outline.name;
        book.hasCover = outline.hasCover;
        book.createdAt = catalogueStart.addDays(books.size() * 3);
        // The remainder is 0 to 89, so a book is updated 60 to 149 days after its creation.
        book.updatedAt = book.createdAt.addDays(60 + stableHash(id) % 90);
        // An index, not a reference: the recursive calls append to books and may move its storage.
        const qsizetype slot = books.size();
        books.append(book);

        // Ids for all direct sub-books are taken before descending, so siblings stay consecutive
        // and deeper books number after them.
        QList<qint64> subBookIds;
        for (qsizetype i = 0; i < outline.subBooks.size(); ++i)
            subBookIds.append(m_nextBookId++);
        qint64 coverPictureId = 0;
        for (qsizetype i = 0; i < outline.subBooks.size(); ++i) {
            const qint64 subCover = addBook(outline.subBooks[i], subBookIds[i], names);
            // Keeps the first sub-book cover that is not 0.
            coverPictureId = coverPictureId ? coverPictureId : subCover;
        }

        QList<qint64> pictureIds;
        for (const ArtDesign &design : outline.designs)
            pictureIds.append(addPicture(design, names));

        CatalogBook &stored = books[slot];
        stored.subBookIds = subBookIds;
        stored.pictureIds = pictureIds;
        // A book's own first picture wins over its sub-books' covers; 0 remains when there is no
        // picture at any depth.
        stored.coverPictureId = pictureIds.isEmpty() ? coverPictureId : pictureIds.first();
        return stored.coverPictureId;
    }

    qint64 addPicture(const ArtDesign &design, const LocalizedNames &bookNames)
    {
        const qint64 id = CatalogGenerator::firstPictureId + pictures.size();
        const quint64 hash = stableHash(quint64(id));
        CatalogPicture picture;
        picture.id = id;
        picture.name = design.name;
        picture.draw = design.draw;
        // Roughly one picture a day in id order, with jitter so creation order is not id order.
        picture.createdAt = catalogueStart.addSecs(pictures.size() * 86400 + qint64(hash % (3 * 86400)));
        picture.updatedAt = picture.createdAt.addSecs(qint64((hash >> 20) % (20 * 86400)));
        picture.popularity = int((hash >> 40) % 10000);
        // The names of all enclosing books are included, so searching for a book's name finds its
        // pictures.
        picture.englishWords = SearchFolding::words(bookNames.english + QStringList{design.name.english});
        picture.vietnameseWords = SearchFolding::words(bookNames.vietnamese + QStringList{design.name.vietnamese});
        pictures.append(picture);
        return id;
    }

    qint64 m_nextBookId;
};

} // namespace

namespace CatalogGenerator {

Catalog generate(const QList<BookOutline> &outlines)
{
    Numbering numbering(outlines);
    return Catalog(std::move(numbering.books), std::move(numbering.pictures));
}

} // namespace CatalogGenerator
