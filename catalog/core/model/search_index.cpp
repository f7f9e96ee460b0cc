/*
 * Turns the words of each picture into two parallel arrays, words and places, and answers queries
 * from them. Only the constructor fills these arrays; find reads them, using range to locate the
 * matching words and mark to set the bits of their pictures.
 */
#include "search_index.h"

#include <QHash>

#include <algorithm>
#include <bit>

SearchIndex::SearchIndex(const QList<QStringList> &wordsByPicture)
    : m_pictureCount(wordsByPicture.size())
{
    QHash<QString, std::vector<int>> places;
    // Places are visited in ascending order, so looking at the last one is enough to catch a
    // repeat, and each list comes out sorted.
    for (int place = 0; place < wordsByPicture.size(); ++place) {
        for (const QString &word : wordsByPicture[place]) {
            std::vector<int> &of = places[word];
            // A word twice in one name is one match.
            if (of.empty() || of.back() != place)
                of.push_back(place);
        }
    }
    m_words.reserve(std::size_t(places.size()));
    for (auto entry = places.cbegin(); entry != places.cend(); ++entry)
        m_words.push_back(entry.key());
    // The hash gives its keys in no useful order, while range needs them sorted. The places are
    // moved over afterwards, so both arrays share the same index.
    std::sort(m_words.begin(), m_words.end());
    m_places.reserve(m_words.size());
    for (const QString &word : m_words)
        m_places.push_back(std::move(places[word]));
}

std::pair<std::size_t, std::size_t> SearchIndex::range(const QString &prefix) const
{
    // Words sharing a prefix are neighbours once sorted: among "cay", "hoa", "hoang", "hong", the
    // prefix "hoa" gives 1 and 3, the end being exclusive.
    const auto begin = std::lower_bound(m_words.cbegin(), m_words.cend(), prefix);
    auto end = begin;
    while (end != m_words.cend() && end->startsWith(prefix))
        ++end;
    return {std::size_t(begin - m_words.cbegin()), std::size_t(end - m_words.cbegin())};
}

void SearchIndex::mark(Bits &bits, std::size_t word) const
{
    // Place 70 is bit 6 of block 1.
    for (const int place : m_places[word])
        bits[std::size_t(place) / 64] |= std::uint64_t(1) << (place % 64);
}

QList<int> SearchIndex::find(const QStringList &queryWords) const
{
    QStringList words = queryWords;
    words.removeDuplicates();
    if (words.isEmpty())
        return {};

    const std::size_t blocks = std::size_t(m_pictureCount + 63) / 64;
    // Starts with every bit set, so the first query word decides alone; its intersection also
    // clears the spare bits past the last picture.
    Bits begun(blocks, ~std::uint64_t(0));
    Bits whole(blocks, ~std::uint64_t(0));
    for (const QString &word : std::as_const(words)) {
        const auto [first, last] = range(word);
        if (first == last)
            return {};
        Bits begins(blocks, 0);
        Bits exact(blocks, 0);
        for (std::size_t entry = first; entry < last; ++entry)
            mark(begins, entry);
        // A word sorts before its longer forms, so an exact match can only be the first of the
        // range.
        if (m_words[first] == word)
            mark(exact, first);
        for (std::size_t block = 0; block < blocks; ++block) {
            begun[block] &= begins[block];
            whole[block] &= exact[block];
        }
    }

    QList<int> found;
    const auto collect = [&found, blocks](const auto &bitsOf) {
        for (std::size_t block = 0; block < blocks; ++block) {
            // Clears the lowest set bit each round, so places come out ascending.
            for (std::uint64_t bits = bitsOf(block); bits != 0; bits &= bits - 1)
                found.append(int(block * 64 + std::size_t(std::countr_zero(bits))));
        }
    };
    collect([&whole](std::size_t block) { return whole[block]; });
    // Leaves out the whole matches already collected, so no picture is listed twice.
    collect([&begun, &whole](std::size_t block) { return begun[block] & ~whole[block]; });
    return found;
}
