#pragma once

#include "app/data/models/draft_image.h"
#include "framework/core/controller.h"
#include "framework/core/observable.h"
#include "framework/widgets/app_lifecycle.h"

#include <functional>

// The stored drafts as the drafts screen shows them: each draft's id and times, without its
// picture, which the screen loads as it needs it. The list is read when the controller starts, on
// request and after each deletion (showing that it is being read), and again, quietly, whenever
// the store says the drafts changed or the application returns to the foreground.
class DraftImageController : public Controller
{
    Q_OBJECT
public:
    Rx<bool> isLoading{false};
    RxList<DraftImage> draftImages;
    // True while a deletion runs, so a second request for it does nothing.
    Rx<bool> isDeleting{false};

    void onInit() override;

    // Reads every draft; a failed read keeps the list as it was.
    void getAllDraftImages();
    // Deletes the draft, closes the confirmation, reads the list again and says so. A failed
    // deletion leaves the confirmation open and the list as it was.
    void deleteDraftImage(qint64 id);

    // The application's lifecycle.
    void onResumed();
    void onInactive();
    void onHidden();
    void onPaused();
    void onDetached();

private:
    // Reads every draft, then calls afterwards whatever the outcome. A loud read shows that it
    // reads (isLoading); a quiet one changes the list only when the drafts differ.
    void readDrafts(bool loud, const std::function<void()> &afterwards);
    // A quiet read; one asked for while another runs follows it.
    void refresh();
    void lifecycleChanged(AppLifecycle::State state);

    int m_readsUnderWay = 0;
    bool m_readAgain = false;
};
