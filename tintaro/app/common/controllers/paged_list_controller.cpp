/*
 * Grows one list from numbered server pages, with CatalogueFetch doing each request and the
 * callbacks here applying the result. Each load captures m_generation when it starts and compares
 * it when it ends, so a load begun before restart cannot add entries to the new list. m_isLoading
 * and m_isLoadingMore also act as locks: _loadMore and loadMoreAgain do nothing while either is
 * set, and retry does nothing while the first page loads.
 */
#include "app/common/controllers/paged_list_controller.h"

#include "app/common/controllers/catalogue_fetch.h"
#include "app/data/json/json_reader.h"
#include "app/network/http_helper.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QPromise>

#include <memory>

PagedListController::PagedListController(QString endpoint, QString firstPageLogText, QString nextPageLogText)
    : m_endpoint(std::move(endpoint))
    , m_client(HttpHelper::instance().client(this))
    , m_firstPageLogText(std::move(firstPageLogText))
    , m_nextPageLogText(std::move(nextPageLogText))
{
}

QFuture<void> PagedListController::loadFirstPage(const std::function<void()> &afterwards)
{
    // Shared because std::function needs a copyable callback, while QPromise can only be moved.
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    m_isLoading.set(true);
    m_firstPageFailed.set(false);
    const int generation = m_generation;
    const qint64 page = m_page;

    CatalogueFetch::run(
        this, m_client, m_firstPageLogText, addressNow(page),
        [this, generation](const QVariantMap &answer) {
            if (generation != m_generation)
                return;
            // Read before the entries are added, so an answer without a usable page count fails
            // with the list unchanged.
            m_totalPages = JsonReader::integer(JsonReader::object(answer, QStringLiteral("pagination")), QStringLiteral("total_pages"));
            appendEntries(answer);
        },
        [this, generation, finished, afterwards](CatalogueFetch::Outcome outcome) {
            if (generation == m_generation) {
                // A page that fails at a faulty entry may already have added earlier ones; the
                // list is then not empty and this stays false.
                m_firstPageFailed.set(outcome == CatalogueFetch::Outcome::Failed && m_items.isEmpty());
                m_isLoading.set(false);
            }
            // Runs for an outdated load too, so whoever waits on the future or on afterwards is
            // released after a restart.
            if (afterwards)
                afterwards();
            finished->finish();
        });
    return finished->future();
}

void PagedListController::_loadMore()
{
    if (!m_hasMore || m_isLoading.value() || m_isLoadingMore.value())
        return;
    // With m_page 1 and m_totalPages 3, successive calls ask for pages 2 and 3; the arrival of
    // page 3 clears m_hasMore and ends the sequence.
    ++m_page;
    loadFurtherPage(m_page);
}

void PagedListController::loadMoreToFill()
{
    // A failed page stops automatic filling, so a view calling this repeatedly does not keep
    // sending requests. Scrolling calls _loadMore directly and is not held back.
    if (!m_laterPageFailed.value())
        _loadMore();
}

void PagedListController::loadMoreAgain()
{
    if (!m_laterPageFailed.value() || m_isLoading.value() || m_isLoadingMore.value())
        return;
    // Leaves m_page alone: if page 3 failed while m_page is 3, this asks for 3 again, where
    // _loadMore would ask for 4.
    loadFurtherPage(m_failedPage);
}

void PagedListController::loadFurtherPage(qint64 page)
{
    m_isLoadingMore.set(true);
    const int generation = m_generation;

    CatalogueFetch::run(
        this, m_client, m_nextPageLogText,
        [this, page, address = addressNow(page)]() -> std::optional<QUrl> {
            if (m_totalPages < page)
                return std::nullopt;
            return address();
        },
        [this, generation](const QVariantMap &answer) {
            if (generation == m_generation)
                appendEntries(answer);
        },
        [this, generation, page](CatalogueFetch::Outcome outcome) {
            if (generation == m_generation) {
                if (outcome == CatalogueFetch::Outcome::Delivered && page >= m_totalPages)
                    m_hasMore = false;
                // The line offering another try stays until a further page arrives.
                if (outcome == CatalogueFetch::Outcome::Failed)
                    m_failedPage = page;
                // A skipped fetch says nothing about the page, so another try made without a
                // connection leaves the earlier failure showing.
                if (outcome != CatalogueFetch::Outcome::Skipped)
                    m_laterPageFailed.set(outcome == CatalogueFetch::Outcome::Failed);
            }
            // Reset whatever the generation: restart does not clear this flag and no other further
            // load can start while it is set, so an outdated load must release it.
            m_isLoadingMore.set(false);
        });
}

void PagedListController::retry()
{
    if (m_isLoading.value())
        return;
    // Must come first, because loadFirstPage captures m_generation and m_page; restarting
    // afterwards would make the new load drop its own answer.
    restart();
    loadFirstPage();
}

void PagedListController::listenToScrolling()
{
    connect(&m_scrollController, &ScrollController::offsetChanged, this, &PagedListController::_loadMore);
}

void PagedListController::restart()
{
    ++m_generation;
    m_items.clear();
    m_page = 1;
    m_totalPages = 1;
    m_hasMore = true;
    m_firstPageFailed.set(false);
    m_laterPageFailed.set(false);
    m_failedPage = 0;
}

CatalogueFetch::Target PagedListController::addressNow(qint64 page) const
{
    // The callers have already set their loading flag. An exception escaping here would leave it
    // set, so it is stored and rethrown when the fetch calls the target.
    try {
        return [address = pageUrl(page)] { return std::optional(address); };
    } catch (...) {
        return [failure = std::current_exception()]() -> std::optional<QUrl> { std::rethrow_exception(failure); };
    }
}

QUrl PagedListController::pageUrl(qint64 page) const
{
    return HttpHelper::url(HttpHelper::commonBase(), m_endpoint, {{QueryKeys::page, QString::number(page)}});
}

QVariantList PagedListController::entriesOf(const QVariantMap &answer) const
{
    return JsonReader::array(answer, QStringLiteral("coloring_images"));
}

qint64 PagedListController::bookIdArgument() const
{
    const QVariant bookId = frame().navigator().arguments().value(QStringLiteral("book_id"));
    // Checks the stored type instead of converting, so a string such as "12" is refused. An
    // invalid variant is passed on as nullptr, which makes the error say "missing".
    switch (bookId.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return bookId.toLongLong();
    default:
        throw TypeError(QStringLiteral("the route argument \"book_id\""), QStringLiteral("an integer"), bookId.isValid() ? &bookId : nullptr);
    }
}

void PagedListController::appendEntries(const QVariantMap &answer)
{
    // Entries before a faulty one stay; the faulty one and the rest of the page are dropped.
    const QVariantList entries = entriesOf(answer);
    // Positions count from 0 within the page, so a fault in the third element is reported as
    // "entry 2"; the exception ends the fetch as Failed.
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_items.append(ColoringImage::fromJson(JsonReader::asObject(entries.at(i), QStringLiteral("entry %1").arg(i))));
}
