#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>

// A list of colours in the preferences under one key, as "#AARRGGBB" texts joined by commas, newest
// first, each colour once and at most capacity of them. A stored text that is not such a colour is
// left out with a log line naming the list, so a damaged entry never hides the others. Every
// change through the list is announced, so each view of it can follow.
class StoredColorList : public QObject
{
    Q_OBJECT
public:
    // name starts the log lines ("RecentColors.load - ignored: ...").
    StoredColorList(QString key, qsizetype capacity, QString name);

    qsizetype capacity() const { return m_capacity; }
    QList<QRgb> load() const;
    // Puts color first (moving it up when it is already there) and keeps the first capacity of
    // them; completes with whether the preference store kept them.
    QFuture<bool> add(QRgb color);
    // Takes color out; a colour that is not there changes nothing.
    QFuture<bool> remove(QRgb color);

    // "#AARRGGBB", as stored.
    static QString format(QRgb color);

signals:
    void changed();

private:
    QFuture<bool> store(const QList<QRgb> &colors);

    const QString m_key;
    const qsizetype m_capacity;
    const QString m_name;
};
