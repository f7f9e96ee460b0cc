/*
 * Walks a folder tree and sorts its picture files into books, sub-books and loose pictures. read
 * makes one Reader, which gathers everything in m_contents and gives it up at the end. readFolder
 * and readSubFolder call each other down the tree, passing two pointers: where pictures go and
 * where books go. A bad description does not stop the walk; it leaves a line in problems, and the
 * folder counts as a plain one or the picture is named from its file.
 */
#include "picture_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace PictureFolder {
namespace {

// Descriptions are a few lines; anything larger is not one.
constexpr qint64 maxDescriptionBytes = 64 * 1024;
// Folders nest no deeper than this; deeper ones are named and left out.
constexpr int maxDepth = 32;

const QString bookFile = QStringLiteral("book.json");

// A relative path: names joined by "/", the top folder being "".
QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

struct Description
{
    QJsonObject object;
    QString problem; // empty when object was read
};

// The size is checked before readAll, so an oversized file is not loaded. A valid array parses
// without an error yet is no object, which is why NoError has its own text.
Description readDescription(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot be read (%1)").arg(file.errorString())};
    if (file.size() > maxDescriptionBytes)
        return {{}, QStringLiteral("is larger than %1 bytes").arg(maxDescriptionBytes)};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        return {{}, QStringLiteral("is not a JSON object (%1)").arg(error.error == QJsonParseError::NoError ? QStringLiteral("another kind of value") : error.errorString())};
    return {document.object(), {}};
}

// "name": {"en": ..., "vi": ...}, both texts present and not blank.
std::optional<Names> namesOf(const QJsonObject &description)
{
    // A missing key or a value of another type turns into an empty object or string, so one test
    // covers them all. One language alone is not enough.
    const QJsonObject name = description.value(QStringLiteral("name")).toObject();
    const QString english = name.value(QStringLiteral("en")).toString().trimmed();
    const QString vietnamese = name.value(QStringLiteral("vi")).toString().trimmed();
    if (english.isEmpty() || vietnamese.isEmpty())
        return std::nullopt;
    return Names{english, vietnamese};
}

class Reader
{
public:
    explicit Reader(const QString &root) : m_root(QDir(root)) { }

    // Reads the folder at relative path: its pictures go to owner (the book whose folder it is)
    // or to the loose pictures, the books in it to parent (the book it lies in) or the top.
    void readFolder(const QString &path, Book *owner, Book *parent, int depth)
    {
        // The top is depth 0, so a folder at depth 32 is still read and one at 33 is named and
        // skipped with all it holds.
        if (depth > maxDepth) {
            problem(path, QStringLiteral("lies deeper than %1 folders; left out").arg(maxDepth));
            return;
        }
        const QDir folder(m_root.filePath(path));
        // Sorting by name fixes the order of pictures and books in the lists. Leaving out links
        // also keeps the walk from going round in a circle.
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                           QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString entryPath = joined(path, entry.fileName());
            if (entry.isDir())
                readSubFolder(entryPath, parent, depth);
            else if (isPictureFile(entry.fileName()))
                (owner ? owner->pictures : m_contents.loosePictures).append(picture(entryPath, entry));
        }
    }

    void readSubFolder(const QString &path, Book *parent, int depth)
    {
        std::optional<Book> book = QFileInfo(m_root.filePath(joined(path, bookFile))).isFile() ? readBook(path) : std::nullopt;
        // A plain folder passes parent on but has no owner: inside a book, its pictures become
        // loose while a book in it still becomes a sub-book of that outer book.
        if (!book)
            return readFolder(path, nullptr, parent, depth + 1);
        // The book is filled while it is still this local and moved into its list afterwards, so
        // the pointer handed down stays valid during the walk.
        readBookFolder(*book, depth + 1);
        (parent ? parent->subBooks : m_contents.books).append(std::move(*book));
    }

    void readBookFolder(Book &book, int depth)
    {
        readFolder(book.path, &book, &book, depth);
        // This can only run after readFolder has filled the pictures. The paths must match
        // exactly: cover "a.png" in folder "cats" is looked for as "cats/a.png", and a file
        // "A.png" would not match.
        const bool coverFound = std::any_of(book.pictures.cbegin(), book.pictures.cend(),
                                            [&book](const Picture &picture) { return picture.path == book.coverPath; });
        if (!book.coverPath.isEmpty() && !coverFound) {
            problem(joined(book.path, bookFile), QStringLiteral("names a cover that is not a picture of the folder; the book has none"));
            book.coverPath.clear();
        }
    }

    std::optional<Book> readBook(const QString &path)
    {
        const QString descriptionPath = joined(path, bookFile);
        const Description description = readDescription(m_root.filePath(descriptionPath));
        const std::optional<Names> names = description.problem.isEmpty() ? namesOf(description.object) : std::nullopt;
        // nullopt makes the caller treat the folder as if it had no book.json, so its pictures and
        // sub-folders are still read.
        if (!names) {
            problem(descriptionPath, (description.problem.isEmpty() ? QStringLiteral("has no \"name\" with \"en\" and \"vi\"") : description.problem)
                                             + QStringLiteral("; the folder is read as a plain folder"));
            return std::nullopt;
        }
        Book book;
        book.path = path;
        book.names = *names;
        const QString cover = description.object.value(QStringLiteral("cover")).toString();
        if (!cover.isEmpty()) {
            // Only a picture file of the book's own folder, never a path that leads elsewhere.
            if (cover.contains(u'/') || cover.contains(u'\\') || !isPictureFile(cover))
                problem(descriptionPath, QStringLiteral("names a cover that is not a picture of the folder; the book has none"));
            else
                book.coverPath = joined(path, cover);
        }
        return book;
    }

    Picture picture(const QString &path, const QFileInfo &file)
    {
        // Only the last suffix is dropped: "cat.v2.png" looks for "cat.v2.json". cat.png and
        // cat.jpg in one folder share cat.json.
        const QString sidecar = file.dir().filePath(file.completeBaseName() + QStringLiteral(".json"));
        const Names fromFileName{nameFromFileName(file.completeBaseName()), nameFromFileName(file.completeBaseName())};
        if (!QFileInfo(sidecar).isFile())
            return {path, fromFileName};
        const QString sidecarPath = joined(QFileInfo(path).path() == QLatin1String(".") ? QString() : QFileInfo(path).path(),
                                           file.completeBaseName() + QStringLiteral(".json"));
        const Description description = readDescription(sidecar);
        const std::optional<Names> names = description.problem.isEmpty() ? namesOf(description.object) : std::nullopt;
        if (!names) {
            problem(sidecarPath, (description.problem.isEmpty() ? QStringLiteral("has no \"name\" with \"en\" and \"vi\"") : description.problem)
                                         + QStringLiteral("; the picture is named from its file"));
            return {path, fromFileName};
        }
        return {path, *names};
    }

    void problem(const QString &path, const QString &what) { m_contents.problems.append(path + QStringLiteral(": ") + what); }

    // Empties the reader, so it comes after all reading.
    Contents take() { return std::move(m_contents); }

private:
    const QDir m_root;
    Contents m_contents;
};

} // namespace

Contents read(const QString &root)
{
    Reader reader(root);
    // A book.json at the top makes the whole folder one book.
    std::optional<Book> top = QFileInfo(QDir(root).filePath(bookFile)).isFile() ? reader.readBook(QString()) : std::nullopt;
    if (top)
        reader.readBookFolder(*top, 0);
    else
        reader.readFolder(QString(), nullptr, nullptr, 0);
    Contents contents = reader.take();
    // Books below a top book became its sub-books, so it is alone in this list; loose pictures may
    // still come from plain folders.
    if (top)
        contents.books.prepend(std::move(*top));
    return contents;
}

bool isPictureFile(const QString &fileName)
{
    static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                                      QStringLiteral("svg")};
    return !fileName.startsWith(u'.') && suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

QString nameFromFileName(const QString &baseName)
{
    QString name = baseName;
    // simplified trims the ends and joins runs of spaces, so "__red--fox" gives "red fox" and a
    // name of dashes alone gives an empty text.
    name.replace(u'_', u' ').replace(u'-', u' ');
    return name.simplified();
}

} // namespace PictureFolder
