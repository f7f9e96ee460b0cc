/*
 * Turns changes of the search text into first-page loads, with two flags to keep them from
 * overlapping. The observable text's signal leads to searchTextChanged, which either calls
 * searchNow or leaves a mark that the callback of the running load picks up.
 */
#include "app/modules/search/controllers/search_controller.h"

#include "app/network/http_helper.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

SearchController::SearchController()
    : PagedListController(Endpoints::searchImages, QStringLiteral("getPopularImages - error: "), QStringLiteral("_loadMore - error: "))
{
    // Connected before onInit can set the text, so a text from the route argument searches by the
    // same path as a typed one.
    connect(&m_searchText, &ObservableBase::changed, this, &SearchController::searchTextChanged);
}

void SearchController::onInit()
{
    listenToScrolling();
    // Opened again where the user left it: the text searches again.
    const QString text = frame().navigator().arguments().value(searchTextArgument).toString().left(maxTextLength);
    if (!text.isEmpty())
        m_searchText.set(text);
}

QFuture<void> SearchController::getSearchImages()
{
    return loadFirstPage();
}

QUrl SearchController::pageUrl(qint64 page) const
{
    return HttpHelper::url(HttpHelper::commonBase(), endpoint(),
                           {{QueryKeys::page, QString::number(page)}, {QueryKeys::search, m_searchText.value()}});
}

void SearchController::searchTextChanged()
{
    restart();
    if (m_searching)
        m_textChangedWhileSearching = true;
    else
        searchNow();
}

void SearchController::searchNow()
{
    m_searching = true;
    // Cleared before loading, so a mark found in the callback was set during this load. Typing
    // "ab" and then "abc" while "a" is being searched marks it twice but leads to one further
    // search, for "abc".
    m_textChangedWhileSearching = false;
    loadFirstPage([this] {
        m_searching = false;
        if (m_textChangedWhileSearching)
            searchNow();
    });
}
