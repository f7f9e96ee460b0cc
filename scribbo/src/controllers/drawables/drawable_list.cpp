/*
 * Implements a persistent list whose versions view prefixes of one shared, growing storage. An
 * appended drawable first waits in m_last and enters the storage only when the next one is
 * appended, so replacing or removing the newest element leaves the storage untouched. A list may
 * therefore extend storage that others also view; they do not notice, because each reads no
 * further than its own m_prefixLength. When the storage already continues differently, the list is
 * copied into a new one.
 */
#include "drawable_list.h"

#include <algorithm>
#include <stdexcept>

namespace scribbo {

namespace {

DrawablePtr checked(DrawablePtr drawable)
{
    if (!drawable)
        throw std::invalid_argument("A drawable list cannot hold a null drawable.");
    return drawable;
}

} // namespace

void DrawableList::Storage::push(DrawablePtr drawable)
{
    // Only the first occurrence is indexed: the storage never changes what it holds.
    if (!firstIndex.contains(drawable.get()))
        firstIndex.insert(drawable.get(), qsizetype(items.size()));
    items.push_back(std::move(drawable));
}

DrawableList::DrawableList(std::shared_ptr<Storage> storage, qsizetype prefixLength, DrawablePtr last)
    : m_storage(std::move(storage)), m_prefixLength(prefixLength), m_last(std::move(last))
{
}

DrawableList::DrawableList(std::initializer_list<DrawablePtr> drawables)
    : DrawableList(QList<DrawablePtr>(drawables))
{
}

DrawableList::DrawableList(const QList<DrawablePtr> &drawables)
{
    if (drawables.isEmpty())
        return;
    m_storage = std::make_shared<Storage>();
    m_storage->items.reserve(size_t(drawables.size()));
    for (const DrawablePtr &drawable : drawables)
        m_storage->push(checked(drawable));
    m_prefixLength = drawables.size();
}

DrawablePtr DrawableList::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size());
    return index < m_prefixLength ? m_storage->items[size_t(index)] : m_last;
}

DrawablePtr DrawableList::last() const
{
    // The list must not be empty: at would be asked for index -1.
    return at(size() - 1);
}

const Drawable *DrawableList::rawAt(qsizetype index) const
{
    return index < m_prefixLength ? m_storage->items[size_t(index)].get() : m_last.get();
}

qsizetype DrawableList::indexOf(const Drawable *drawable) const
{
    if (m_storage) {
        const auto found = m_storage->firstIndex.constFind(drawable);
        // The index covers the whole storage, including what other lists added. A hit at 5 means
        // nothing to a list whose prefix is 4, though the drawable may still be its m_last.
        if (found != m_storage->firstIndex.cend() && *found < m_prefixLength)
            return *found;
    }
    return m_last && m_last.get() == drawable ? m_prefixLength : -1;
}

qsizetype DrawableList::lastIndexOf(const Drawable *drawable) const
{
    // Scans from the back, since the storage indexes first occurrences only; the cost grows with
    // the distance from the end.
    for (qsizetype index = size() - 1; index >= 0; --index) {
        if (rawAt(index) == drawable)
            return index;
    }
    return -1;
}

DrawableList DrawableList::fromRange(const DrawableList &source, qsizetype begin, qsizetype end)
{
    QList<DrawablePtr> items;
    items.reserve(end - begin);
    for (qsizetype index = begin; index < end; ++index)
        items.append(source.at(index));
    return DrawableList(items);
}

DrawableList DrawableList::withPrefixExtendedByLast() const
{
    if (!m_last)
        return *this;
    // A list grown from an empty one has an m_last but no storage yet.
    if (!m_storage) {
        auto storage = std::make_shared<Storage>();
        storage->push(m_last);
        return DrawableList(storage, 1, nullptr);
    }
    const qsizetype stored = qsizetype(m_storage->items.size());
    // Another list already stored this very drawable here (a redo, for instance): share it.
    if (m_prefixLength < stored && m_storage->items[size_t(m_prefixLength)] == m_last)
        return DrawableList(m_storage, m_prefixLength + 1, nullptr);
    // This list ends exactly where the storage does, so pushing extends it without disturbing
    // shorter views. With a, b stored and c as m_last, c goes to position 2 and the new prefix is
    // 3.
    if (m_prefixLength == stored) {
        m_storage->push(m_last);
        return DrawableList(m_storage, m_prefixLength + 1, nullptr);
    }
    // The storage has moved on past this list's prefix: start a storage of our own.
    return fromRange(*this, 0, size());
}

DrawableList DrawableList::appended(DrawablePtr drawable) const
{
    const DrawableList stored = withPrefixExtendedByLast();
    // After the extension the m_last slot is free for the new drawable.
    return DrawableList(stored.m_storage, stored.m_prefixLength, checked(std::move(drawable)));
}

DrawableList DrawableList::appended(const DrawableList &drawables) const
{
    DrawableList result = *this;
    for (const DrawablePtr &drawable : drawables)
        result = result.appended(drawable);
    return result;
}

DrawableList DrawableList::replacedAt(qsizetype index, DrawablePtr drawable) const
{
    Q_ASSERT(index >= 0 && index < size());
    DrawablePtr replacement = checked(std::move(drawable));
    // Without an m_last the final element lies in the storage, so the prefix shrinks by one to
    // hide it and the replacement becomes m_last. The old element stays stored for the lists that
    // still view it.
    if (index == size() - 1)
        return DrawableList(m_storage, m_last ? m_prefixLength : m_prefixLength - 1, replacement);
    QList<DrawablePtr> items = toList();
    items[index] = replacement;
    return DrawableList(items);
}

DrawableList DrawableList::removedAt(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size());
    // After c is removed from stored a, b, c, the prefix is 2. Appending d and then e finds c at
    // position 2 instead of d, and so copies to a new storage.
    if (index == size() - 1)
        return DrawableList(m_storage, m_last ? m_prefixLength : m_prefixLength - 1, nullptr);
    QList<DrawablePtr> items = toList();
    items.removeAt(index);
    return DrawableList(items);
}

qsizetype DrawableList::commonPrefixLength(const DrawableList &other) const
{
    const qsizetype limit = std::min(size(), other.size());
    // Positions within both prefixes of one storage are the same by construction, so comparison
    // starts after them. With prefixes of 100 and 101 only positions from 100 on are examined.
    qsizetype index = m_storage && m_storage == other.m_storage
            ? std::min(m_prefixLength, other.m_prefixLength)
            : 0;
    while (index < limit && rawAt(index) == other.rawAt(index))
        ++index;
    return index;
}

QList<DrawablePtr> DrawableList::toList() const
{
    QList<DrawablePtr> items;
    items.reserve(size());
    for (const DrawablePtr &drawable : *this)
        items.append(drawable);
    return items;
}

bool DrawableList::operator==(const DrawableList &other) const
{
    return size() == other.size() && commonPrefixLength(other) == size();
}

size_t qHash(const DrawableList &list, size_t seed)
{
    // Hashes addresses in order, in keeping with operator==: equal lists hash alike however they
    // are split between storage and m_last.
    for (qsizetype index = 0; index < list.size(); ++index)
        seed = qHashMulti(seed, list.rawAt(index));
    return seed;
}

} // namespace scribbo
