#pragma once

#include "app/common/controllers/catalogue_fetch.h"
#include "app/common/mixin/error_handling_mixin.h"
#include "app/data/models/coloring_model.h"
#include "framework/core/controller.h"
#include "framework/core/observable.h"
#include "framework/core/scroll_controller.h"

#include <QFuture>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class HttpClient;

// A catalogue list that the content server hands out page by page. The first page is loaded by
// loadFirstPage; afterwards every change of the scroll offset calls _loadMore, which asks for the
// next page while the guards allow. The members differ in their address, the array their entries
// come from and their log texts.
class PagedListController : public Controller, public ErrorHandlingMixin
{
    Q_OBJECT
public:
    const QString &endpoint() const { return m_endpoint; }
    HttpClient *client() const { return m_client; }
    RxList<ColoringImage> &items() { return m_items; }
    ScrollController &scrollController() { return m_scrollController; }
    // True while the first page loads.
    Rx<bool> &isLoading() { return m_isLoading; }
    // The last page asked for or skipped.
    qint64 page() const { return m_page; }
    qint64 totalPages() const { return m_totalPages; }
    // False once a further page at or beyond totalPages has arrived.
    bool hasMore() const { return m_hasMore; }
    // Whether loadMoreToFill can still bring entries: pages lie beyond the last one asked for and
    // no further page has failed.
    bool canLoadMoreToFill() const { return m_hasMore && m_page < m_totalPages && !m_laterPageFailed.value(); }
    // True while a further page loads.
    Rx<bool> &isLoadingMore() { return m_isLoadingMore; }
    // True once the first page has failed and left the list empty; false again when a first page
    // starts loading. A later page that fails leaves the list as it was.
    Rx<bool> &firstPageFailed() { return m_firstPageFailed; }
    // True once a further page has failed; false again when a further page arrives.
    Rx<bool> &laterPageFailed() { return m_laterPageFailed; }

    // Reads the list again from its first page; nothing while the first page is loading.
    void retry();
    // Asks for the next page as a change of the scroll offset does: for a view whose rows do not
    // fill it, which cannot be scrolled.
    void loadMoreToFill();
    // Asks again for the further page that failed last; nothing unless one failed, or while a
    // page loads.
    void loadMoreAgain();

protected:
    PagedListController(QString endpoint, QString firstPageLogText, QString nextPageLogText);

    // Loads the first page: reads "pagination"."total_pages" and appends the entries. Completes
    // when the load has ended, whatever its outcome; afterwards runs right after isLoading is reset.
    QFuture<void> loadFirstPage(const std::function<void()> &afterwards = {});
    // Makes every later change of the scroll offset call _loadMore.
    void listenToScrolling();
    // Back to an empty list at page 1; answers to loads started before are dropped from now on.
    void restart();

    // The address of one page; may throw, which fails the load.
    virtual QUrl pageUrl(qint64 page) const;
    // The entries of an answer; a missing or null "coloring_images" fails unless overridden.
    virtual QVariantList entriesOf(const QVariantMap &answer) const;

    // The integer route argument "book_id" of the current route.
    qint64 bookIdArgument() const;

private:
    void _loadMore();
    void loadFurtherPage(qint64 page);
    // The address of page as of now (search text, book id), so a load asks for what was current
    // when it started. A failure to build it fails the load inside the fetch, where it is logged.
    CatalogueFetch::Target addressNow(qint64 page) const;
    void appendEntries(const QVariantMap &answer);

    QString m_endpoint;
    HttpClient *m_client;
    RxList<ColoringImage> m_items;
    ScrollController m_scrollController;
    Rx<bool> m_isLoading{false};
    qint64 m_page = 1;
    qint64 m_totalPages = 1;
    bool m_hasMore = true;
    Rx<bool> m_isLoadingMore{false};
    Rx<bool> m_firstPageFailed{false};
    Rx<bool> m_laterPageFailed{false};
    // The further page that failed last, or 0.
    qint64 m_failedPage = 0;

    QString m_firstPageLogText;
    QString m_nextPageLogText;
    // Bumped by restart; a load applies its answer only while it is still the current generation.
    int m_generation = 0;
};
