/*
 * Each tick first stores the counted opens, then compares the store's two version numbers and the
 * current hour with those of the last edition. If the content version moved, read() loads
 * everything again; if only the opens or the hour moved, the content kept in memory is ranked
 * anew. The remembered versions and hour change only after a successful read, so a failed one is
 * tried again at the next tick.
 */
#include "catalog_follower.h"

#include "server/open_tally.h"
#include "store/catalog_store.h"
#include "store/stored_catalog.h"

#include <QDebug>

namespace {

qint64 hourOf(const QDateTime &time)
{
    return time.toSecsSinceEpoch() / 3600;
}

} // namespace

CatalogFollower::CatalogFollower(CatalogStore &store, OpenTally &opens, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_opens(opens)
{
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, &CatalogFollower::follow);
}

std::optional<Catalog> CatalogFollower::read()
{
    // The versions are taken before the content: a change landing in between is remembered under
    // the older number, so the next tick reads again instead of missing it.
    const std::optional<StoreVersions> versions = m_store.versions();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::optional<Catalog> content = versions ? StoredCatalog::read(m_store, now) : std::nullopt;
    // A failure at any of the three reads leaves opens empty, and the members below keep the
    // previous edition.
    const std::optional<QHash<qint64, qint64>> opens =
            content ? m_store.opensSince(hourOf(now) - popularDays * 24) : std::nullopt;
    if (!opens) {
        qWarning().noquote() << "- - cannot read the catalogue:" << m_store.lastError();
        return std::nullopt;
    }
    m_content = std::move(content);
    m_contentVersion = versions->content;
    m_opensVersion = versions->opens;
    m_rankedHour = hourOf(now);
    return m_content->rankedByOpens(*opens, now);
}

void CatalogFollower::writeOpens()
{
    const qint64 hour = hourOf(QDateTime::currentDateTimeUtc());
    // take() hands over the new counts, which join those a failed write left: 2 kept and 3 new
    // opens of one picture are written as 5.
    for (auto [picture, count] : m_opens.take().asKeyValueRange())
        m_unwritten[picture] += count;
    if (m_unwritten.isEmpty())
        return;
    if (m_store.addOpens(m_unwritten, hour))
        m_unwritten.clear();
    else
        qWarning().noquote() << "- - cannot count opens, trying again:" << m_store.lastError();
}

void CatalogFollower::follow()
{
    writeOpens();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    const std::optional<StoreVersions> versions = m_store.versions();
    if (!versions) {
        qWarning().noquote() << "- - cannot read the catalogue:" << m_store.lastError();
        return;
    }
    const bool contentChanged = versions->content != m_contentVersion;
    // An hour passing moves the window of opens the popular list counts.
    if (!contentChanged && versions->opens == m_opensVersion && hourOf(now) == m_rankedHour)
        return;
    // Past this branch m_content is set, which the ranking below relies on.
    if (contentChanged || !m_content) {
        if (const std::optional<Catalog> edition = read())
            emit editionChanged(*edition);
        return;
    }
    const std::optional<QHash<qint64, qint64>> opens = m_store.opensSince(hourOf(now) - popularDays * 24);
    if (!opens) {
        qWarning().noquote() << "- - cannot read the opens:" << m_store.lastError();
        return;
    }
    m_opensVersion = versions->opens;
    m_rankedHour = hourOf(now);
    emit editionChanged(m_content->rankedByOpens(*opens, now));
}
