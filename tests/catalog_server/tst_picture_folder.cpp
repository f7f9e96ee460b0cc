/*
 * Builds small folder trees in a temporary directory, has PictureFolder read them, and compares
 * the books, sub-books, loose pictures and problem messages that come back. One test covers the
 * naming rule alone, one a tree that mixes good and bad descriptions, and one a tree whose top
 * folder is itself a book. A tree is written in full before the single read() call. Results are
 * checked by position, so the order in which the reader returns entries is part of what is tested.
 */
#include "import/picture_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A publisher's folder read as books, sub-books and pictures, with what cannot be used named.
class TestPictureFolder : public QObject
{
    Q_OBJECT

private slots:
    void namesFromFileNames_data();
    void namesFromFileNames();
    void aMadeTreeReadsAsBooksAndPictures();
    void aBookDescriptionAtTheTopMakesOneBook();

private:
    // Makes the parent folders first, because opening a file for writing does not create them. A
    // failed open or a short write gives false, so the QVERIFY around the call stops the test at
    // that file. The default bytes are no real image: the trees rely on pictures being accepted
    // without being decoded.
    static bool put(const QTemporaryDir &root, const QString &path, const QByteArray &bytes = "picture")
    {
        const QString file = root.filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
};

void TestPictureFolder::namesFromFileNames_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("name");
    QTest::newRow("underscores and dashes") << QStringLiteral("sleepy_grey-cat") << QStringLiteral("sleepy grey cat");
    // Separators at the ends and in runs leave no extra spaces: "__big--dog_" becomes "big dog".
    QTest::newRow("runs of them") << QStringLiteral("__big--dog_") << QStringLiteral("big dog");
    QTest::newRow("Vietnamese") << QStringLiteral("con_mèo") << QStringLiteral("con mèo");
}

void TestPictureFolder::namesFromFileNames()
{
    QFETCH(QString, baseName);
    QFETCH(QString, name);
    QCOMPARE(PictureFolder::nameFromFileName(baseName), name);
}

void TestPictureFolder::aMadeTreeReadsAsBooksAndPictures()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(put(root, "loose_star.png"));
    // Neither a picture nor a description; it must be passed over without a problem message.
    QVERIFY(put(root, "notes.txt", "not a picture"));
    QVERIFY(put(root, "animals/book.json", R"({"name": {"en": "Animals", "vi": "Động vật"}, "cover": "cat.png"})"));
    QVERIFY(put(root, "animals/cat.png"));
    // Shares its base name with cat.png and so supplies that picture's names.
    QVERIFY(put(root, "animals/cat.json", R"({"name": {"en": "Cat", "vi": "Con mèo"}})"));
    // The capital extension must still count as a picture. With no JSON beside it, both languages
    // get "sleepy dog" from the file name.
    QVERIFY(put(root, "animals/sleepy-dog.JPG"));
    QVERIFY(put(root, "animals/.hidden.png"));
    QVERIFY(put(root, "animals/birds/book.json", R"({"name": {"en": "Birds", "vi": "Chim"}})"));
    QVERIFY(put(root, "animals/birds/owl.svg"));
    // Written after owl.svg but expected before it, so the order cannot come from the order of
    // creation.
    QVERIFY(put(root, "animals/birds/duck.webp"));
    QVERIFY(put(root, "animals/birds/duck.json", "{not json"));
    // This folder has no book.json, so fish.jpeg ends up loose although the folder lies inside a
    // book.
    QVERIFY(put(root, "animals/plain/fish.jpeg"));
    QVERIFY(put(root, "animals/plain/insects/book.json", R"({"name": {"en": "Insects", "vi": "Côn trùng"}})"));
    QVERIFY(put(root, "animals/plain/insects/bee.png"));
    QVERIFY(put(root, "misc/tree.webp"));
    // The Vietnamese name is missing, which makes the folder a plain one and boat.png a loose
    // picture.
    QVERIFY(put(root, "broken/book.json", R"({"name": {"en": "Broken"}})"));
    QVERIFY(put(root, "broken/boat.png"));
    // The cover exists but lies outside this folder. The book is kept and loses just its cover.
    QVERIFY(put(root, "sea/book.json", R"({"name": {"en": "Sea", "vi": "Biển"}, "cover": "../animals/cat.png"})"));
    QVERIFY(put(root, "sea/whale.png"));
    // A link back into the tree. Were it followed, the animals would turn up a second time below
    // misc/link.
    QVERIFY(QFile::link(root.filePath("animals"), root.filePath("misc/link")));

    const PictureFolder::Contents contents = PictureFolder::read(root.path());

    QCOMPARE(contents.books.size(), 2);
    const PictureFolder::Book &animals = contents.books.at(0);
    QCOMPARE(animals.path, QStringLiteral("animals"));
    QCOMPARE(animals.names.english, QStringLiteral("Animals"));
    QCOMPARE(animals.names.vietnamese, QStringLiteral("Động vật"));
    QCOMPARE(animals.coverPath, QStringLiteral("animals/cat.png"));
    QStringList paths;
    for (const PictureFolder::Picture &picture : animals.pictures)
        paths.append(picture.path);
    QCOMPARE(paths, (QStringList{"animals/cat.png", "animals/sleepy-dog.JPG"}));
    QCOMPARE(animals.pictures.at(0).names.vietnamese, QStringLiteral("Con mèo"));
    QCOMPARE(animals.pictures.at(1).names.english, QStringLiteral("sleepy dog"));
    QCOMPARE(animals.pictures.at(1).names.vietnamese, QStringLiteral("sleepy dog"));

    // A book folder inside a plain folder of a book is still that book's sub-book; the plain
    // folder's own pictures are in no book.
    QCOMPARE(animals.subBooks.size(), 2);
    // Sub-books come in path order, so birds stands before plain/insects even though insects lies
    // one level deeper.
    const PictureFolder::Book &birds = animals.subBooks.first();
    QCOMPARE(birds.names.vietnamese, QStringLiteral("Chim"));
    QCOMPARE(birds.pictures.size(), 2);
    QCOMPARE(birds.pictures.at(0).path, QStringLiteral("animals/birds/duck.webp"));
    QCOMPARE(birds.pictures.at(0).names.english, QStringLiteral("duck"));

    const PictureFolder::Book &sea = contents.books.at(1);
    QCOMPARE(sea.path, QStringLiteral("sea"));
    QCOMPARE(sea.coverPath, QString());

    paths.clear();
    for (const PictureFolder::Picture &picture : contents.loosePictures)
        paths.append(picture.path);
    // Sorted by whole path rather than by depth: the top-level loose_star.png falls between
    // broken/ and misc/.
    QCOMPARE(paths, (QStringList{"animals/plain/fish.jpeg", "broken/boat.png", "loose_star.png", "misc/tree.webp"}));
    QCOMPARE(animals.subBooks.at(1).path, QStringLiteral("animals/plain/insects"));

    QCOMPARE(contents.problems.size(), 3);
    // Just the start and end of this message are fixed; the text between them is left open.
    QVERIFY2(contents.problems.at(0).startsWith("animals/birds/duck.json: is not a JSON object"), qPrintable(contents.problems.at(0)));
    QVERIFY(contents.problems.at(0).endsWith("; the picture is named from its file"));
    QCOMPARE(contents.problems.at(1), QStringLiteral("broken/book.json: has no \"name\" with \"en\" and \"vi\"; the folder is read as a plain folder"));
    QCOMPARE(contents.problems.at(2), QStringLiteral("sea/book.json: names a cover that is not a picture of the folder; the book has none"));
}

void TestPictureFolder::aBookDescriptionAtTheTopMakesOneBook()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(put(root, "book.json", R"({"name": {"en": "Flowers", "vi": "Hoa"}, "cover": "rose.png"})"));
    QVERIFY(put(root, "rose.png"));
    QVERIFY(put(root, "tulips/book.json", R"({"name": {"en": "Tulips", "vi": "Hoa tulip"}})"));
    QVERIFY(put(root, "tulips/red_tulip.png"));

    const PictureFolder::Contents contents = PictureFolder::read(root.path());
    QVERIFY2(contents.problems.isEmpty(), qPrintable(contents.problems.join('\n')));
    QCOMPARE(contents.books.size(), 1);
    const PictureFolder::Book &flowers = contents.books.first();
    // The top folder is the book, so its path relative to itself is empty and its cover is plain
    // "rose.png".
    QCOMPARE(flowers.path, QString());
    QCOMPARE(flowers.coverPath, QStringLiteral("rose.png"));
    QCOMPARE(flowers.pictures.size(), 1);
    QCOMPARE(flowers.subBooks.size(), 1);
    QCOMPARE(flowers.subBooks.first().pictures.first().path, QStringLiteral("tulips/red_tulip.png"));
    QVERIFY(contents.loosePictures.isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureFolder)
#include "tst_picture_folder.moc"
