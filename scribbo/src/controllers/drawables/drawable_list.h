#pragma once

#include "drawable.h"

#include <QHash>
#include <QList>

#include <initializer_list>
#include <iterator>
#include <vector>

namespace scribbo {

// An immutable ordered list of drawables, compared element by element by identity.
//
// Successive lists of one painting share their storage: the storage is append-only, and a list
// views a prefix of it plus at most one extra last element. Appending, replacing or removing the
// last element and comparing two lists that share storage therefore cost the same however long
// the list is, which keeps a pointer move independent of the painting's history.
class DrawableList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DrawablePtr;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = DrawablePtr;

        const_iterator() = default;
        const_iterator(const DrawableList *list, qsizetype index) : m_list(list), m_index(index) { }
        DrawablePtr operator*() const { return m_list->at(m_index); }
        const_iterator &operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { const_iterator before = *this; ++m_index; return before; }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const DrawableList *m_list = nullptr;
        qsizetype m_index = 0;
    };

    DrawableList() = default;
    DrawableList(std::initializer_list<DrawablePtr> drawables);
    explicit DrawableList(const QList<DrawablePtr> &drawables);

    qsizetype size() const { return m_prefixLength + (m_last ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    DrawablePtr at(qsizetype index) const;
    DrawablePtr last() const;
    const Drawable *rawAt(qsizetype index) const;

    // First and last position holding this very drawable, or -1.
    qsizetype indexOf(const Drawable *drawable) const;
    qsizetype lastIndexOf(const Drawable *drawable) const;

    DrawableList appended(DrawablePtr drawable) const;
    DrawableList appended(const DrawableList &drawables) const;
    DrawableList replacedAt(qsizetype index, DrawablePtr drawable) const;
    DrawableList removedAt(qsizetype index) const;

    // Length of the common leading run of identical drawables.
    qsizetype commonPrefixLength(const DrawableList &other) const;

    QList<DrawablePtr> toList() const;

    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    bool operator==(const DrawableList &other) const;

private:
    struct Storage
    {
        std::vector<DrawablePtr> items;
        QHash<const Drawable *, qsizetype> firstIndex;
        void push(DrawablePtr drawable);
    };

    DrawableList(std::shared_ptr<Storage> storage, qsizetype prefixLength, DrawablePtr last);
    static DrawableList fromRange(const DrawableList &source, qsizetype begin, qsizetype end);
    DrawableList withPrefixExtendedByLast() const;

    std::shared_ptr<Storage> m_storage;
    qsizetype m_prefixLength = 0;
    DrawablePtr m_last;
};

size_t qHash(const DrawableList &list, size_t seed = 0);

} // namespace scribbo
