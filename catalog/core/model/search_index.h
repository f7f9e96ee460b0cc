#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Finds pictures by the beginnings of the words of their names, without reading every picture:
// the folded words of all pictures are kept sorted, so the pictures with a word beginning with
// some text are one range of them. Pictures are known by their place in the list it was built
// from.
class SearchIndex
{
public:
    SearchIndex() = default;
    // wordsByPicture: the folded words of each picture, in list order.
    explicit SearchIndex(QList<QStringList> wordsByPicture);

    // The places of the pictures where every folded query word begins one of their words: those
    // that have every query word whole first, each group in list order.
    QList<int> find(const QStringList &queryWords) const;

private:
    // The entries whose word begins with prefix.
    std::pair<std::size_t, std::size_t> range(const QString &prefix) const;

    QList<QStringList> m_wordsByPicture;
    std::vector<std::pair<QString, int>> m_entries; // (word, place), sorted
};
