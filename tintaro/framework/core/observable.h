#pragma once

#include <QList>
#include <QObject>

#include <utility>

// Observable values and lists that views follow. A view connects to changed() with itself as the
// context, so a view that is gone is never called.
class ObservableBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

// Calls render now and after every change of observable, for as long as context lives.
template<class Render>
void observe(ObservableBase &observable, QObject *context, Render render)
{
    QObject::connect(&observable, &ObservableBase::changed, context, render);
    render();
}

template<class T>
class Rx : public ObservableBase
{
public:
    explicit Rx(T initial = T{}) : m_value(std::move(initial)) {}

    const T &value() const { return m_value; }
    operator const T &() const { return m_value; }

    // Observers hear only of real changes.
    void set(T value)
    {
        if (m_value == value)
            return;
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};

template<class T>
class RxList : public ObservableBase
{
public:
    const QList<T> &value() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const T &at(qsizetype index) const { return m_items.at(index); }

    void append(T item)
    {
        m_items.append(std::move(item));
        emit changed();
    }

    void clear()
    {
        m_items.clear();
        emit changed();
    }

    void assign(QList<T> items)
    {
        m_items = std::move(items);
        emit changed();
    }

private:
    QList<T> m_items;
};
