#include "search_index.h"

#include <algorithm>

SearchIndex::SearchIndex(QList<QStringList> wordsByPicture)
    : m_wordsByPicture(std::move(wordsByPicture))
{
    for (int place = 0; place < m_wordsByPicture.size(); ++place) {
        QStringList &words = m_wordsByPicture[place];
        words.removeDuplicates();
        for (const QString &word : std::as_const(words))
            m_entries.emplace_back(word, place);
    }
    std::sort(m_entries.begin(), m_entries.end());
}

std::pair<std::size_t, std::size_t> SearchIndex::range(const QString &prefix) const
{
    const auto begin = std::lower_bound(m_entries.cbegin(), m_entries.cend(), prefix,
                                        [](const std::pair<QString, int> &entry, const QString &text) { return entry.first < text; });
    auto end = begin;
    while (end != m_entries.cend() && end->first.startsWith(prefix))
        ++end;
    return {std::size_t(begin - m_entries.cbegin()), std::size_t(end - m_entries.cbegin())};
}

QList<int> SearchIndex::find(const QStringList &queryWords) const
{
    QStringList words = queryWords;
    words.removeDuplicates();
    if (words.isEmpty())
        return {};

    // The candidates come from the word that begins the fewest entries; the other words are
    // checked against each candidate's own few words.
    std::pair<std::size_t, std::size_t> narrowest{0, m_entries.size() + 1};
    for (const QString &word : std::as_const(words)) {
        const auto found = range(word);
        if (found.second - found.first < narrowest.second - narrowest.first)
            narrowest = found;
    }
    std::vector<int> candidates;
    candidates.reserve(narrowest.second - narrowest.first);
    for (std::size_t i = narrowest.first; i < narrowest.second; ++i)
        candidates.push_back(m_entries[i].second);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    QList<int> whole;
    QList<int> begun;
    for (const int place : candidates) {
        const QStringList &own = m_wordsByPicture[place];
        const bool matches = std::all_of(words.cbegin(), words.cend(), [&own](const QString &word) {
            return std::any_of(own.cbegin(), own.cend(), [&word](const QString &name) { return name.startsWith(word); });
        });
        if (!matches)
            continue;
        const bool complete = std::all_of(words.cbegin(), words.cend(), [&own](const QString &word) { return own.contains(word); });
        (complete ? whole : begun).append(place);
    }
    return whole + begun;
}
