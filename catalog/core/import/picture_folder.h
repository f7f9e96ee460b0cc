#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A publisher's folder of pictures as the catalogue will hold it, read without touching the
// pictures themselves:
// - a folder holding "book.json" ({"name": {"en": ..., "vi": ...}}, optionally "cover": FILE) is a
//   book, and such a folder anywhere inside a book is a sub-book of it; a book's pictures are the
//   picture files directly in its folder;
// - picture files are PNG, JPEG, WebP and SVG; "NAME.json" beside "NAME.png" names the picture
//   ({"name": {"en": ..., "vi": ...}}), else its file name does, with underscores and dashes as
//   spaces, in both languages;
// - pictures outside every book appear in the lists only.
// Paths are relative to the folder read, with "/" between names: they are what keeps a picture's
// id from one import to the next. Symbolic links and hidden entries are not followed.
namespace PictureFolder {

struct Names
{
    QString english;
    QString vietnamese;
};

struct Picture
{
    QString path;
    Names names;
};

struct Book
{
    QString path; // the book's folder; "" for a book.json at the top
    Names names;
    QString coverPath; // a picture of the folder, or empty
    QList<Book> subBooks;
    QList<Picture> pictures;
};

struct Contents
{
    QList<Book> books;
    QList<Picture> loosePictures;
    // One line for each file that could not be used as it stands, naming it and what was done.
    QStringList problems;
};

Contents read(const QString &root);

bool isPictureFile(const QString &fileName);
// "sleepy_grey-cat" gives "sleepy grey cat".
QString nameFromFileName(const QString &baseName);

} // namespace PictureFolder
