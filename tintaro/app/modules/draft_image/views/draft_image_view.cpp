/*
 * Shows one of three stacked pages, chosen from the controller's observables: placeholder, hint or
 * grid. Grid gestures come back as draft ids, which either open the paint screen or raise the
 * deletion dialog. The view keeps no drafts of its own; pulls and confirmed deletions go to the
 * controller, and their results return through the observers.
 */
#include "app/modules/draft_image/views/draft_image_view.h"

#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "app/modules/draft_image/views/widgets/delete_draft_dialog.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/draft_image/views/widgets/pull_to_refresh.h"
#include "app/modules/grids/hint_line.h"
#include "app/modules/grids/shimmer_load_widget.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "framework/core/controller_registry.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QStackedLayout>

// The grid is made without a parent because PullToRefresh adopts it. m_grid must therefore stay
// declared before m_pull.
DraftImageView::DraftImageView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_controller(frame.controllers().find<DraftImageController>())
    , m_pages(new QStackedLayout(this))
    , m_shimmer(new ShimmerLoadWidget(this))
    , m_grid(new DraftGrid)
    , m_pull(new PullToRefresh(m_grid, this))
    , m_hint(new HintLine([] { return translate(QStringLiteral("noDrafts")); }, this))
{
    // The placeholder stands for the drafts grid, and has its columns.
    m_shimmer->setColumns(GridColumns::fixed(DraftGrid::columns));
    // QStackedLayout makes the first widget added the current one, so the placeholder shows until
    // showPage() decides otherwise.
    m_pages->addWidget(m_shimmer);
    m_pages->addWidget(m_pull);
    m_pages->addWidget(m_hint);

    // A pull asks for a loud read, so the placeholder covers the grid until it ends.
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] { m_controller.getAllDraftImages(); });
    connect(m_grid, &DraftGrid::tapped, this, &DraftImageView::openDraft);
    connect(m_grid, &DraftGrid::longPressed, this, &DraftImageView::confirmDeletion);
    observe(m_controller.isLoading, this, [this] { showPage(); });
    observe(m_controller.draftImages, this, [this] {
        m_grid->showDrafts(m_controller.draftImages.value());
        // The page depends on both observables, so each observer chooses it again. The grid gets
        // its drafts first and is already filled when it comes to the front.
        showPage();
    });
}

void DraftImageView::showPage()
{
    // Loading is tested before emptiness; otherwise the "no drafts" hint would show during the
    // first read, when the list is still empty.
    if (m_controller.isLoading)
        m_pages->setCurrentWidget(m_shimmer);
    else if (m_controller.draftImages.value().isEmpty())
        m_pages->setCurrentWidget(m_hint);
    else
        m_pages->setCurrentWidget(m_pull);
}

bool DraftImageView::isShowingPlaceholder() const
{
    return m_pages->currentWidget() == m_shimmer;
}

// The paint screen continues the draft's painting, read afresh off the user-interface thread; a
// draft that cannot be read leaves the grid as it is.
void DraftImageView::openDraft(qint64 id)
{
    PaintScreenOpener::openDraft(Frame::of(this), this, id);
}

// The dialog's "yes" waits while a deletion runs, so a double click deletes once.
void DraftImageView::confirmDeletion(qint64 id)
{
    auto *dialog = new DeleteDraftDialog;
    // "No" closes the dialog here, while "yes" leaves it open: the controller closes it once the
    // deletion has succeeded.
    connect(dialog, &DeleteDraftDialog::noPressed, this, [this] { Frame::of(this).navigator().back(); });
    connect(dialog, &DeleteDraftDialog::yesPressed, this, [this, id] { m_controller.deleteDraftImage(id); });
    // Bound to the dialog, not to the view, because the callback uses the dialog's pointer and
    // must not outlast it.
    observe(m_controller.isDeleting, dialog, [this, dialog] { dialog->setDeleting(m_controller.isDeleting); });
    Frame::of(this).navigator().showDialog(dialog);
}
