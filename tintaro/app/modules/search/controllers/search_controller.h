#pragma once

#include "app/common/controllers/paged_list_controller.h"

// Pictures found for the text of the search field. Every change of the text starts a new search
// at once; answers to earlier texts never reach the list.
class SearchController : public PagedListController
{
    Q_OBJECT
public:
    SearchController();

    // The search field's text; empty at start.
    Rx<QString> &searchTextController() { return m_searchText; }

    // The route argument that opens the screen on a search text.
    static inline const QString searchTextArgument = QStringLiteral("search_text");

    // Follows the scroll position; searches only when the route argument gives a text.
    void onInit() override;
    // Searches for the current text, sent as "q" also when empty.
    QFuture<void> getSearchImages();

protected:
    QUrl pageUrl(qint64 page) const override;

private:
    // Clears the list, resets paging and starts a search for the new text.
    void searchTextChanged();

    Rx<QString> m_searchText;
};
