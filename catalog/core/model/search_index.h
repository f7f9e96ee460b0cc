#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// Finds pictures by the beginnings of the words of their names without reading every picture.
// Each folded word is kept once, in order, with the pictures that have it, so the words a query
// word begins are one range of them; the pictures of each query word are marked in a bit set and
// the sets are intersected. Pictures are known by their place in the list it was built from.
class SearchIndex
{
public:
    SearchIndex() = default;
    // wordsByPicture: the folded words of each picture, in list order.
    explicit SearchIndex(const QList<QStringList> &wordsByPicture);

    // The places of the pictures where every folded query word begins one of their words: those
    // that have every query word whole first, each group in list order.
    QList<int> find(const QStringList &queryWords) const;

private:
    using Bits = std::vector<std::uint64_t>;

    // The words that begin with prefix, as a range of m_words.
    std::pair<std::size_t, std::size_t> range(const QString &prefix) const;
    void mark(Bits &bits, std::size_t word) const;

    qsizetype m_pictureCount = 0;
    std::vector<QString> m_words;        // sorted, each once
    std::vector<std::vector<int>> m_places; // of the pictures with each word, ascending
};
