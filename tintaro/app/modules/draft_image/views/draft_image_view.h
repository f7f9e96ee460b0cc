#pragma once

#include <QWidget>

class Frame;
class DraftGrid;
class DraftImageController;
class HintLine;
class PullToRefresh;
class QStackedLayout;
class ShimmerLoadWidget;

// The drafts: a placeholder grid while the list is read, a line saying how drafts come about while
// there are none, else the drafts in a grid that is refreshed by pulling it down. A tap reopens a draft on a new paint screen; a long press asks
// whether to delete it.
class DraftImageView : public QWidget
{
    Q_OBJECT
public:
    explicit DraftImageView(Frame &frame, QWidget *parent = nullptr);

    DraftGrid *grid() const { return m_grid; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    bool isShowingPlaceholder() const;
    HintLine *hint() const { return m_hint; }

private:
    void showPage();
    void openDraft(qint64 id);
    void confirmDeletion(qint64 id);

    DraftImageController &m_controller;
    QStackedLayout *m_pages;
    ShimmerLoadWidget *m_shimmer;
    DraftGrid *m_grid;
    PullToRefresh *m_pull;
    HintLine *m_hint;
};
