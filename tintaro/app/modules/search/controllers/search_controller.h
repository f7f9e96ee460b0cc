#pragma once

#include "app/common/controllers/paged_list_controller.h"

// Pictures found for the text of the search field. Every change of the text clears the list at
// once and searches for the new text: at once when no search is under way, else as soon as the
// one under way ends, since its answer, for an older text, never reaches the list. Fast typing
// thus sends one search per answer, not one per key, without waiting when typing is slow.
class SearchController : public PagedListController
{
    Q_OBJECT
public:
    SearchController();

    // The longest text the catalogue searches for; the server refuses longer ones.
    static constexpr int maxTextLength = 200;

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
    // Clears the list, resets paging and searches for the new text.
    void searchTextChanged();
    // A search for the current text; when it ends, one for a text changed meanwhile.
    void searchNow();

    Rx<QString> m_searchText;
    bool m_searching = false;
    bool m_textChangedWhileSearching = false;
};
