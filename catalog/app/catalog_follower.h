#pragma once

#include "model/catalog.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class CatalogStore;
class OpenTally;
struct StoreVersions;

// Keeps a server's catalogue in step with its store, which other programs (an import, other
// servers sharing a database) change: at each tick it writes the opens counted since the last,
// then reads the store again when its content changed and the opens of the last 30 days when
// they changed, and hands on the new edition. Opens that could not be written are kept for the
// next tick. Runs on the thread it lives on.
class CatalogFollower : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds tick{2000};
    static constexpr int popularDays = 30;

    // store and opens: outlive the follower.
    CatalogFollower(CatalogStore &store, OpenTally &opens, QObject *parent = nullptr);

    // Reads the store as it is now; nothing when it cannot be read (logged).
    std::optional<Catalog> read();
    // Ticks from now on, starting from the edition read last.
    void start() { m_timer.start(); }
    // Writes the opens counted so far, as each tick does.
    void writeOpens();

signals:
    void editionChanged(const Catalog &catalog);

private:
    void follow();

    CatalogStore &m_store;
    OpenTally &m_opens;
    QTimer m_timer;
    QHash<qint64, qint64> m_unwritten;
    std::optional<Catalog> m_content; // as read, before ranking
    qint64 m_contentVersion = -1;
    qint64 m_opensVersion = -1;
    qint64 m_rankedHour = -1;
};
