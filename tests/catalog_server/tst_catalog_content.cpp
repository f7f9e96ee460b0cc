#include "art/line_art.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "model/search_folding.h"

#include <QSet>
#include <QTest>

class TestCatalogContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void foldingIgnoresCaseAndDiacritics_data();
    void foldingIgnoresCaseAndDiacritics();

    void catalogueIsLargeAndNamedInBothLanguages();
    void everyBookHoldsEitherSubBooksOrPictures();
    void everyDrawingStaysOnItsPageWithColorableLines();
    void searchMatchesEveryWordAcrossLanguages();

private:
    std::unique_ptr<Catalog> m_catalog;
};

void TestCatalogContent::initTestCase()
{
    m_catalog = std::make_unique<Catalog>(CatalogGenerator::generate(SampleBooks::outlines()));
}

void TestCatalogContent::foldingIgnoresCaseAndDiacritics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("tones and hooks") << QStringLiteral("Hoa hồng") << QStringLiteral("hoa hong");
    QTest::newRow("capital with tone") << QStringLiteral("HÓA") << QStringLiteral("hoa");
    QTest::newRow("stacked marks") << QStringLiteral("Hướng dương") << QStringLiteral("huong duong");
    QTest::newRow("d with stroke") << QStringLiteral("Đường đi") << QStringLiteral("duong di");
    QTest::newRow("precomposed and decomposed agree") << QStringLiteral("ô\u0301") << QStringLiteral("o");
    QTest::newRow("plain english") << QStringLiteral("Star Mandala") << QStringLiteral("star mandala");
}

void TestCatalogContent::foldingIgnoresCaseAndDiacritics()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(SearchFolding::fold(text), folded);
}

void TestCatalogContent::catalogueIsLargeAndNamedInBothLanguages()
{
    QVERIFY2(m_catalog->pictureCount() >= 120, qPrintable(QString::number(m_catalog->pictureCount())));
    QVERIFY(m_catalog->topLevelBooks().size() >= 8);

    QSet<qint64> ids;
    QSet<QString> english;
    QSet<QString> vietnamese;
    for (const CatalogPicture *picture : m_catalog->newestPictures()) {
        ids.insert(picture->id);
        QVERIFY2(!english.contains(picture->name.english), qPrintable(picture->name.english));
        QVERIFY2(!vietnamese.contains(picture->name.vietnamese), qPrintable(picture->name.vietnamese));
        english.insert(picture->name.english);
        vietnamese.insert(picture->name.vietnamese);
        QVERIFY(picture->updatedAt >= picture->createdAt);
        QVERIFY(!m_catalog->book(picture->id)); // picture and book ids never meet
    }
    QCOMPARE(ids.size(), m_catalog->pictureCount());
    QVERIFY(!english.contains(QString()));
    QVERIFY(!vietnamese.contains(QString()));
}

void TestCatalogContent::everyBookHoldsEitherSubBooksOrPictures()
{
    int booksWithoutCover = 0;
    QSet<qint64> picturesInBooks;
    for (const CatalogBook *top : m_catalog->topLevelBooks()) {
        // The app opens top-level books as lists of sub-books, and those as lists of pictures.
        QVERIFY2(!top->subBookIds.isEmpty(), qPrintable(top->name.english));
        QVERIFY(top->pictureIds.isEmpty());
        booksWithoutCover += top->hasCover ? 0 : 1;
        for (const CatalogBook *sub : m_catalog->books(top->subBookIds)) {
            QVERIFY(sub->subBookIds.isEmpty());
            QVERIFY2(!sub->pictureIds.isEmpty(), qPrintable(sub->name.english));
            QVERIFY(!sub->name.vietnamese.isEmpty() && sub->name.vietnamese != sub->name.english);
            booksWithoutCover += sub->hasCover ? 0 : 1;
            for (qint64 id : sub->pictureIds)
                picturesInBooks.insert(id);
            QVERIFY(m_catalog->picture(sub->coverPictureId));
        }
    }
    QCOMPARE(picturesInBooks.size(), m_catalog->pictureCount());
    QVERIFY(booksWithoutCover >= 1 && booksWithoutCover <= 2);
}

void TestCatalogContent::everyDrawingStaysOnItsPageWithColorableLines()
{
    const QRectF page = QRectF(QPointF(0, 0), LineArt::canvasSize).adjusted(-6, -6, 6, 6);
    for (const CatalogPicture *picture : m_catalog->newestPictures()) {
        const LineArt art = picture->draw();
        const QString name = picture->name.english;
        int regions = 0;
        for (const ArtStroke &stroke : art.strokes()) {
            QVERIFY2(stroke.width >= 6, qPrintable(name));
            QVERIFY2(!stroke.path.isEmpty(), qPrintable(name));
            regions += stroke.kind == ArtStroke::Kind::Region ? 1 : 0;
        }
        QVERIFY2(regions >= 5, qPrintable(name));
        QVERIFY2(page.contains(art.bounds()), qPrintable(QStringLiteral("%1 spills over: %2,%3 %4x%5")
                                                              .arg(name)
                                                              .arg(art.bounds().x())
                                                              .arg(art.bounds().y())
                                                              .arg(art.bounds().width())
                                                              .arg(art.bounds().height())));
        // A drawing that uses only a corner of its page is not worth coloring.
        QVERIFY2(art.bounds().width() > 600 && art.bounds().height() > 800, qPrintable(name));
    }
}

void TestCatalogContent::searchMatchesEveryWordAcrossLanguages()
{
    const auto wordsOf = [](const CatalogPicture *picture) { return picture->englishWords + picture->vietnameseWords; };
    const auto begins = [&wordsOf](const CatalogPicture *picture, const QString &word) {
        const QStringList words = wordsOf(picture);
        return std::any_of(words.cbegin(), words.cend(), [&word](const QString &name) { return name.startsWith(word); });
    };
    const QList<const CatalogPicture *> roses = m_catalog->searchPictures(QStringLiteral("HOA hong"), SearchNames::Every);
    QVERIFY(!roses.isEmpty());
    for (const CatalogPicture *picture : roses)
        QVERIFY(begins(picture, QStringLiteral("hoa")) && begins(picture, QStringLiteral("hong")));

    // Whole-word matches ("hoa", "hóa", "hỏa") come before words that only begin so ("hoang").
    const QList<const CatalogPicture *> hoa = m_catalog->searchPictures(QStringLiteral("hoa"), SearchNames::Every);
    const auto firstPartial = std::find_if(hoa.cbegin(), hoa.cend(), [&wordsOf](const CatalogPicture *picture) {
        return !wordsOf(picture).contains(QStringLiteral("hoa"));
    });
    QVERIFY(firstPartial != hoa.cbegin() && firstPartial != hoa.cend());
    QVERIFY(std::none_of(firstPartial, hoa.cend(), [&wordsOf](const CatalogPicture *picture) {
        return wordsOf(picture).contains(QStringLiteral("hoa"));
    }));
    QVERIFY(m_catalog->searchPictures(QStringLiteral("andala"), SearchNames::Every).isEmpty());

    // Book names count too: every picture of the sea book is found by the book's name.
    const QList<const CatalogPicture *> sea = m_catalog->searchPictures(QStringLiteral("dưới đáy biển"), SearchNames::Every);
    QVERIFY(sea.size() >= 10);

    QVERIFY(m_catalog->searchPictures(QStringLiteral("   "), SearchNames::Every).isEmpty());

    // The Vietnamese address reads Vietnamese names only.
    QCOMPARE(m_catalog->searchPictures(QStringLiteral("hoa hong"), SearchNames::Vietnamese), roses);
    QVERIFY(m_catalog->searchPictures(QStringLiteral("rose"), SearchNames::Vietnamese).isEmpty());
    QVERIFY(!m_catalog->searchPictures(QStringLiteral("rose"), SearchNames::Every).isEmpty());
    QVERIFY(m_catalog->searchPictures(QStringLiteral("hoa zebra"), SearchNames::Every).isEmpty());

    const QList<const CatalogPicture *> newest = m_catalog->newestPictures();
    const QList<const CatalogPicture *> mandalas = m_catalog->searchPictures(QStringLiteral("mandala"), SearchNames::Every);
    QVERIFY(mandalas.size() >= 30);
    for (qsizetype i = 1; i < mandalas.size(); ++i)
        QVERIFY(newest.indexOf(mandalas[i - 1]) < newest.indexOf(mandalas[i]));
}

QTEST_GUILESS_MAIN(TestCatalogContent)
#include "tst_catalog_content.moc"
